// Opening, writing and closing a printer device or file; see path_printer.hpp.
#include "platform/path_printer.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/printer_faults.hpp"

namespace brelko {

namespace {

[[noreturn]] void fail(RunError error, FailurePlace place)
{
    throw FatalError{error, place};
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool namesCharacterDevice(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

int openRetrying(const std::string& path, int flags)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

PathPrinter::PathPrinter(std::string path, PathKind kind) : path_(std::move(path)), kind_(kind) {}

PathPrinter::~PathPrinter()
{
    close();
}

void PathPrinter::open()
{
    if (fd_ >= 0) {
        return;
    }
    if (isBlank(path_)) {
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    const bool device = namesCharacterDevice(path_);
    if (!device && kind_ == PathKind::DeviceOnly) {
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    // A serial line could hold the open until its carrier comes; the device is opened without
    // waiting and made blocking afterwards.
    const int flags = device ? O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC
                             : O_WRONLY | O_NOCTTY | O_CREAT | O_APPEND | O_CLOEXEC;
    fd_ = openRetrying(path_, flags);
    if (fd_ < 0) {
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    struct stat status {};
    ::fstat(fd_, &status);
    isDevice_ = S_ISCHR(status.st_mode);
    if (isDevice_) {
        openDevice();
    }
}

void PathPrinter::openDevice()
{
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        close();
        fail(RunError::DeviceUnavailable, FailurePlace::PrinterOpen);
    }
    if (::isatty(fd_) == 1) {
        enterRawMode();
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
std::optional<RunError> PathPrinter::deviceStatusFault()
{
    if (!isDevice_ || !deviceHasStatus_) {
        return std::nullopt;
    }
    int status = 0;
    if (::ioctl(fd_, LPGETSTATUS, &status) == 0) {
        return printerStatusFault(status);
    }
    if (errno == ENOTTY || errno == EINVAL) {
        deviceHasStatus_ = false;
        return std::nullopt;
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
    if (const auto fault = deviceStatusFault()) {
        fail(*fault, FailurePlace::PrinterWrite);
    }
    const int fd = fd_;
    const auto writeFailure = writeAllBytes(
        bytes, [fd](const char* data, std::size_t size) { return ::write(fd, data, size); });
    // The status word names the cause of a failed write more exactly than its errno.
    if (const auto fault = deviceStatusFault()) {
        fail(*fault, FailurePlace::PrinterWrite);
    }
    if (writeFailure) {
        fail(*writeFailure, FailurePlace::PrinterWrite);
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
