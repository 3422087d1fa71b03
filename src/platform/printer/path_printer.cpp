// Opening, writing and closing a printer device or file; see path_printer.hpp.
#include "platform/printer/path_printer.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/printer/printer_faults.hpp"

namespace brelko {

namespace {

[[noreturn]] void fail(RunError error, FailurePlace place) { throw FatalError{error, place}; }

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// How often a FIFO without a reader is opened again, and how long a write waits between
// tries once poll has said "ready" and the write still found no room: a driver without a
// poll of its own (a parallel port) says "ready" at once.
constexpr std::chrono::milliseconds kRetryPause{50};

}  // namespace

PathPrinter::PathPrinter(std::string path, PathKind kind, const PrinterWaitSettings& wait)
    : path_(std::move(path)), kind_(kind), wait_(wait)
{
}

PathPrinter::~PathPrinter() { close(); }

void PathPrinter::open()
{
    if (fd_ >= 0) {
        return;
    }
    if (isBlank(path_)) {
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    struct stat named {};
    const bool exists = ::stat(path_.c_str(), &named) == 0;
    const bool device = exists && S_ISCHR(named.st_mode);
    if (!device && kind_ == PathKind::DeviceOnly) {
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    openDescriptor(exists && S_ISFIFO(named.st_mode));
    struct stat status {};
    ::fstat(fd_, &status);
    isDevice_ = S_ISCHR(status.st_mode);
    if (isDevice_ && ::isatty(fd_) == 1) {
        enterRawMode();
    }
}

// Opened without waiting, as a serial line would hold the open until its carrier comes and
// a FIFO until a reader opens it; a FIFO without a reader is tried again until one comes.
void PathPrinter::openDescriptor(bool fifo)
{
    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_CREAT | O_APPEND;
    DestinationWait wait(wait_);
    for (;;) {
        fd_ = ::open(path_.c_str(), flags, 0666);
        if (fd_ >= 0) {
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (!fifo || errno != ENXIO) {
            fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
        }
        if (wait.wait(-1, 0, kRetryPause) == WaitEnd::LimitPassed) {
            fail(RunError::DeviceTimeout, FailurePlace::PrinterOpen);
        }
    }
}

// Raw mode passes carriage returns and line feeds unchanged; the line's own settings come
// back when the printer is closed.
void PathPrinter::enterRawMode()
{
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0) {
        close();
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    const termios original = settings;
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL;
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0) {
        close();
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    savedTerminal_ = original;
}

// A parallel port tells paper out, off line and fault in its status word; devices without
// one (a serial line, /dev/full) answer ENOTTY or EINVAL and are not asked again.
Outcome<void, RunError> PathPrinter::deviceStatusFault()
{
    if (!isDevice_ || !deviceHasStatus_) {
        return {};
    }
    int status = 0;
    if (::ioctl(fd_, LPGETSTATUS, &status) == 0) {
        return printerStatusFault(status);
    }
    if (errno == ENOTTY || errno == EINVAL) {
        deviceHasStatus_ = false;
        return {};
    }
    return RunError::DeviceIOError;
}

void PathPrinter::write(std::string_view bytes)
{
    if (fd_ < 0) {
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterWrite);
    }
    // Asked before the write as well: a parallel-port driver holds a write to a printer that
    // is off line until it comes back.
    if (const Outcome<void, RunError> ready = deviceStatusFault(); !ready) {
        fail(ready.failure(), FailurePlace::PrinterWrite);
    }
    const int fd = fd_;
    DestinationWait wait(wait_);
    bool saidReady = false;
    const auto writeSome = [&](const char* data, std::size_t size) {
        const ssize_t written = ::write(fd, data, size);
        if (written > 0) {
            wait.progressed();
            saidReady = false;
        }
        return written;
    };
    const auto waitForRoom = [&] {
        const WaitEnd end = saidReady ? wait.wait(-1, 0, kRetryPause) : wait.wait(fd, POLLOUT);
        saidReady = true;
        return end == WaitEnd::Ready;
    };
    const Outcome<void, RunError> written = writeAllBytes(bytes, writeSome, waitForRoom);
    // The status word names the cause of a failed write more exactly than its errno.
    if (const Outcome<void, RunError> ready = deviceStatusFault(); !ready) {
        fail(ready.failure(), FailurePlace::PrinterWrite);
    }
    if (!written) {
        fail(written.failure(), FailurePlace::PrinterWrite);
    }
}

void PathPrinter::close() noexcept
{
    if (fd_ < 0) {
        return;
    }
    if (savedTerminal_) {
        ::tcsetattr(fd_, TCSANOW, &*savedTerminal_);
        savedTerminal_.reset();
    }
    ::close(fd_);
    fd_ = -1;
}

}  // namespace brelko
