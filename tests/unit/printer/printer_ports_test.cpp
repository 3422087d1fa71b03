// Printer destinations reached by a path (files, devices, a terminal line), the mapping of
// device answers onto printer failures, and the checks made before the spooler is used.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/printer/path_printer.hpp"
#include "platform/printer/printer_faults.hpp"
#include "platform/printer/printer_ports.hpp"
#include "platform/printer/spooler_printer.hpp"
#include "support/test_files.hpp"
#include "support/unprivileged_run.hpp"

namespace brelko {
namespace {

using testing::failureOf;

namespace fs = std::filesystem;

// Drives printer ports against real paths, devices, a pipe and a pseudo terminal, and checks which
// RunError and FailurePlace come out. The port tests make a port, then open, write and close it in
// that order, with failureOf catching the step that is expected to fail. The later tests feed
// tables straight to printerStatusFault, writeAllBytes and isValidQueueName, so they need no
// printer. The last one watches whether the spooler's library is in the process, so it depends on
// nothing having loaded it earlier.
std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class PrinterPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brelko42-printer-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern is a writable array and is
        // copied to dir_ only afterwards.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

struct OpenFailureCase {
    const char* name;
    // A function rather than a string, because the folder's name is known only once SetUp has run.
    std::function<std::string(const fs::path& dir)> setting;
};

TEST_F(PrinterPathTest, PathsThatCannotBeOpenedAreUnavailable)
{
    // The long name is beyond both Linux limits, 255 bytes for one name and 4096 for a path, so
    // the system itself refuses it.
    const OpenFailureCase cases[] = {
        {"missing directory", [](const fs::path& dir) { return (dir / "no-such-dir" / "out.txt").string(); }},
        {"a directory", [](const fs::path& dir) { return dir.string(); }},
        {"an empty setting", [](const fs::path&) { return std::string(); }},
        {"blanks only", [](const fs::path&) { return std::string("  \t "); }},
        {"10,000 characters", [](const fs::path& dir) { return (dir / std::string(10000, 'x')).string(); }},
    };
    for (const auto& row : cases) {
        // Making the port stays outside failureOf: a bad setting is expected to show when the port
        // is opened, not when it is made.
        const auto port = makePrinterPort(row.setting(dir_).c_str());
        const auto failure = failureOf([&] { port->open(); });
        ASSERT_TRUE(failure.has_value()) << row.name;
        EXPECT_EQ(failure->error, RunError::DeviceUnavailable) << row.name;
        EXPECT_EQ(failure->place, FailurePlace::PrinterOpen) << row.name;
    }
}

// The first parallel port, used when nothing is set, is never made as a file when missing.
TEST_F(PrinterPathTest, DeviceOnlyPathRefusesFiles)
{
    const fs::path missing = dir_ / "lp0";
    const fs::path existing = dir_ / "plain.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // port looks at the file.
    std::ofstream(existing) << "kept";
    for (const fs::path& path : {missing, existing}) {
        PathPrinter port(path.string(), PathKind::DeviceOnly);
        const auto failure = failureOf([&] { port.open(); });
        ASSERT_TRUE(failure.has_value()) << path;
        EXPECT_EQ(failure->error, RunError::DeviceUnavailable) << path;
    }
    // A refusal must also leave the disk as it was: no new file, and the existing one neither cut
    // nor added to.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(contentsOf(existing), "kept");

    // The counterpart: a character device is accepted under the same kind, so the refusals above
    // come from what the path is, not from DeviceOnly itself.
    PathPrinter device("/dev/null", PathKind::DeviceOnly);
    EXPECT_NO_THROW({
        device.open();
        device.write("A\r\n");
    });
}

TEST_F(PrinterPathTest, DeviceWithoutDriverIsUnavailable)
{
    const fs::path node = dir_ / "lp-without-driver";
    // Major 240 is reserved for local use, so no driver answers for it.
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(240, 7)) != 0) {
        // Making a character device takes a privilege that ordinary users lack, so this is a skip
        // rather than a failure.
        GTEST_SKIP() << "cannot make a device node here (mknod: " << std::strerror(errno) << ")";
    }
    const auto port = makePrinterPort(node.c_str());
    const auto failure = failureOf([&] { port->open(); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, RunError::DeviceUnavailable);
}

// Root writes into any directory, so the port is opened as a user without privileges; the
// directory may be searched by anyone and written by no one.
TEST_F(PrinterPathTest, FileInReadOnlyDirectoryIsUnavailable)
{
    // The unprivileged part hands back only a string, so error and place are packed into one text.
    // The expected value goes through the same function, which keeps the two comparable.
    const auto describe = [](const FatalError& failure) {
        return std::string(messageOf(failure.error)) + " at " + std::to_string(static_cast<int>(failure.place));
    };
    const fs::path file = dir_ / "out.txt";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::optional<std::string> outcome = testing::runUnprivileged([&] {
        const auto failure = failureOf([&] { makePrinterPort(file.c_str())->open(); });
        return failure ? describe(*failure) : std::string("opened");
    });
    // Write permission comes back before the skip or a failed check can leave the test, so that
    // TearDown can remove whatever the folder holds.
    fs::permissions(dir_, fs::perms::owner_all);
    if (!outcome) GTEST_SKIP() << "running as root and no user \"nobody\" to drop to, so root would write anyway";
    EXPECT_EQ(*outcome, describe({RunError::DeviceUnavailable, FailurePlace::PrinterOpen}));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PrinterPathTest, FileIsAppendedToAcrossOpensAndKeepsLineEnds)
{
    const fs::path file = dir_ / "printed.txt";
    std::ofstream(file, std::ios::binary) << "earlier run\r\n";
    // Each round uses a new port, so the second open meets a file with two lines already in it.
    // Truncating on open would lose them, and translating line ends would change the CR LF pairs.
    for (const char* text : {"first\r\n", "second\r\n"}) {
        const auto port = makePrinterPort(file.c_str());
        port->open();
        port->write(text);
        port->close();
    }
    EXPECT_EQ(contentsOf(file), "earlier run\r\nfirst\r\nsecond\r\n");
}

TEST_F(PrinterPathTest, MissingFileIsCreatedWithTheUsualMode)
{
    const fs::path file = dir_ / "new.txt";
    // Fixes the umask so that the expected mode does not depend on who runs the test: 0666 without
    // 022 is 0644. The umask belongs to the whole process, so it is put back as soon as open has
    // made the file.
    const mode_t previous = ::umask(022);
    const auto port = makePrinterPort(file.c_str());
    port->open();
    ::umask(previous);
    port->write("x");
    port->close();
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(contentsOf(file), "x");
}

// /dev/full opens normally and answers a write with ENOSPC, so open stands outside failureOf and
// the place must be the write.
TEST(PrinterDeviceTest, FullDeviceIsOutOfPaper)
{
    const auto port = makePrinterPort("/dev/full");
    port->open();
    const auto failure = failureOf([&] { port->write("A"); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, RunError::OutOfPaper);
    EXPECT_EQ(failure->place, FailurePlace::PrinterWrite);
}

TEST_F(PrinterPathTest, PipeWhoseReaderHasGoneIsDeviceIOError)
{
    // The program ignores SIGPIPE, so a write to a pipe without a reader fails with EPIPE.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader has to be there before the port opens, because opening a pipe for writing waits
    // for a reader, or fails if it may not wait. O_NONBLOCK lets this end open without a writer.
    // It is closed only after the port is open, so that the write is what fails.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto port = makePrinterPort(fifo.c_str());
    port->open();
    ::close(reader);
    const auto failure = failureOf([&] { port->write("A"); });
    // Put back before the checks, since a failed ASSERT leaves the test at once.
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, RunError::DeviceIOError);
}

TEST(PrinterDeviceTest, TerminalLineIsRawWhileOpenAndRestoredAfter)
{
    // The test holds the master side and gives the port the other side as its line, so what the
    // port sends can be read here. O_NOCTTY keeps the line from becoming the test's controlling
    // terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string line = ::ptsname(master);

    const auto port = makePrinterPort(line.c_str());
    port->open();
    port->write("A\r\nB\n");
    // Five bytes are expected. With line feeds turned into CR LF, both would grow and seven would
    // arrive.
    char received[16] = {};
    const ssize_t count = ::read(master, received, sizeof received);
    // Untouched, the line would turn the lone line feed into CR LF.
    EXPECT_EQ(std::string(received, count > 0 ? static_cast<std::size_t>(count) : 0), "A\r\nB\n");

    // Opened before the port closes, so the line stays in use throughout and tcgetattr reads the
    // settings that the port left behind.
    const int probe = ::open(line.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    port->close();
    termios settings{};
    ASSERT_EQ(::tcgetattr(probe, &settings), 0);
    // OPOST switches output processing and is off in raw mode; finding it set shows that close
    // undid the change.
    EXPECT_NE(settings.c_oflag & OPOST, 0u);
    ::close(probe);
    ::close(master);
}

struct StatusCase {
    const char* name;
    int status;
    std::optional<RunError> expected;
};

// The fault an outcome names, none when it is done.
std::optional<RunError> faultOf(const Outcome<void, RunError>& outcome)
{
    if (outcome) return std::nullopt;
    return outcome.failure();
}

TEST(PrinterStatusTest, StatusWordNamesTheFault)
{
    // Both bits are set on a healthy printer: LP_PERRORP is low when there is an error, so its
    // absence is the fault. That is why a status of 0 means off line and in error.
    constexpr int kReady = LP_PSELECD | LP_PERRORP;
    // Several faults can stand in one word, and the rows fix which wins: paper out before off
    // line, off line before error. Busy and acknowledge bits alone are no fault.
    const StatusCase cases[] = {
        {"ready", kReady, std::nullopt},
        {"ready and busy", kReady | LP_PBUSY | LP_PACK, std::nullopt},
        {"paper out", kReady | LP_POUTPA, RunError::OutOfPaper},
        {"paper out, off line and in error", LP_POUTPA, RunError::OutOfPaper},
        {"off line", LP_PERRORP, RunError::DeviceTimeout},
        {"off line and in error", 0, RunError::DeviceTimeout},
        {"in error", LP_PSELECD, RunError::DeviceFault},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(faultOf(printerStatusFault(row.status)), row.expected) << row.name;
    }
}

// One answer of a scripted write: a count of bytes taken, 0, or an errno (negative). The
// wait for room finds some the first `roomFound` times, then reports the limit passed.
struct WriteCase {
    const char* name;
    std::vector<int> answers;
    std::string delivered;
    std::optional<RunError> expected;
    int roomFound = 100;
    // How often writeAllBytes must ask for room; rows without -EAGAIN expect 0, so an interrupted
    // write is repeated without waiting.
    int waits = 0;
};

TEST(PrinterWriteTest, EveryByteIsHandedOverOrTheFailureNamed)
{
    const std::string bytes = "ABCDEFGHIJ";
    // In the partial row the fourth write is offered only the one byte left, so the counts are 3,
    // 3, 3 and 1. In the limit row ABC is taken, the first wait finds room, the next write is
    // refused again and the second wait reports the limit: two waits and DeviceTimeout.
    const WriteCase cases[] = {
        {"one write takes all", {10}, "ABCDEFGHIJ", std::nullopt},
        {"partial writes continue", {3, 3, 3, 3}, "ABCDEFGHIJ", std::nullopt},
        {"an interrupted write is repeated", {-EINTR, 4, -EINTR, 6}, "ABCDEFGHIJ", std::nullopt},
        {"disk full", {4, -ENOSPC}, "ABCD", RunError::OutOfPaper},
        {"input/output error", {-EIO}, "", RunError::DeviceIOError},
        {"broken pipe", {2, -EPIPE}, "AB", RunError::DeviceIOError},
        {"a write that takes nothing", {5, 0}, "ABCDE", RunError::DeviceUnavailable},
        {"no room, then room", {-EAGAIN, 4, -EAGAIN, -EAGAIN, 6}, "ABCDEFGHIJ", std::nullopt, 100, 3},
        {"no room until the limit passes", {3, -EAGAIN, -EAGAIN}, "ABC", RunError::DeviceTimeout, 1, 2},
        {"no room at all", {-EAGAIN}, "", RunError::DeviceTimeout, 0, 1},
    };
    for (const auto& row : cases) {
        int waits = 0;
        const WaitForRoom waitForRoom = [&] { return ++waits <= row.roomFound; };
        std::string delivered;
        std::size_t next = 0;
        const WriteSome scripted = [&](const char* data, std::size_t size) -> ssize_t {
            // Once the answers run out the script takes nothing, which counts as a failure, so a
            // write too many shows up in the result instead of repeating an old answer.
            const int answer = next < row.answers.size() ? row.answers[next++] : 0;
            if (answer < 0) {
                // Answers the way the system call does, with -1 and the reason in errno.
                errno = -answer;
                return -1;
            }
            // A write cannot take more than it was offered, so the scripted count is cut to the
            // bytes left.
            const std::size_t taken = std::min(size, static_cast<std::size_t>(answer));
            delivered.append(data, taken);
            return static_cast<ssize_t>(taken);
        };
        EXPECT_EQ(faultOf(writeAllBytes(bytes, scripted, waitForRoom)), row.expected) << row.name;
        EXPECT_EQ(delivered, row.delivered) << row.name;
        EXPECT_EQ(waits, row.waits) << row.name;
    }
}

struct QueueNameCase {
    const char* name;
    std::string queue;
    bool valid;
};

TEST(QueueNameTest, OnlyNamesTheSpoolerAllowsAreUsed)
{
    // Lengths of 127 and 128 sit on either side of the limit. The UTF-8 row has bytes above 0x7F,
    // which must pass although DEL, 0x7F itself, must not; where char is signed they are negative,
    // so a plain "less than blank" test would reject them.
    const QueueNameCase cases[] = {
        {"plain", "office", true},
        {"digits, dash, underscore, dot", "HP_LaserJet-4.2", true},
        {"one character", "a", true},
        {"127 characters", std::string(127, 'q'), true},
        {"UTF-8 letters", "B\xC3\xBCro", true},
        {"empty", "", false},
        {"128 characters", std::string(128, 'q'), false},
        {"a blank", "front desk", false},
        {"a tab", "front\tdesk", false},
        {"a control character", "office\x01", false},
        {"DEL", "office\x7F", false},
        {"a slash", "office/draft", false},
        {"a backslash", "office\\draft", false},
        {"a hash", "office#2", false},
        {"a question mark", "office?", false},
        {"a quote", "o'neil", false},
        {"a double quote", "\"office\"", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(isValidQueueName(row.queue), row.valid) << row.name;
    }
}

bool spoolerLibraryLoaded()
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process and does not load
    // it, so asking does not change the answer. A handle obtained this way still counts as a
    // reference and has to be closed.
    void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

TEST(SpoolerSettingTest, InvalidQueueIsUnavailableAndNothingIsLoadedBeforeUse)
{
    // Has to hold at the start: with the library already present, the later checks could not tell
    // who loaded it.
    ASSERT_FALSE(spoolerLibraryLoaded()) << "this test program must not link the spooler's library";
    // Both ports are held in variables, so they still exist when the next check looks for the
    // library.
    const auto unset = makePrinterPort(nullptr);
    const auto named = makePrinterPort("lp:office");
    EXPECT_FALSE(spoolerLibraryLoaded()) << "chosen but not yet used";

    // The names after "lp:" break the queue name rules by a blank, a slash and a hash. Here open
    // is really called, so the final check covers the path through open as well as the making of a
    // port.
    for (const char* setting : {"lp:front desk", "lp:office/draft", "lp:office#2"}) {
        const auto port = makePrinterPort(setting);
        const auto failure = failureOf([&] { port->open(); });
        ASSERT_TRUE(failure.has_value()) << setting;
        EXPECT_EQ(failure->error, RunError::DeviceUnavailable) << setting;
        EXPECT_EQ(failure->place, FailurePlace::PrinterOpen) << setting;
    }
    EXPECT_FALSE(spoolerLibraryLoaded()) << "a queue name is checked before the library is loaded";
}

}  // namespace
}  // namespace brelko
