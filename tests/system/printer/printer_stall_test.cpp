// Printer destinations that take nothing: a FIFO nobody reads, one whose reader stopped
// reading, and a serial line whose output is held by flow control. The wait for them ends by the time limit ("Device timeout"), by the break key
// or by a signal that ends the run, and keys typed meanwhile are kept. First the printer
// port itself, then the whole program in stream mode and in a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "platform/printer/path_printer.hpp"
#include "platform/printer/printer_wait.hpp"
#include "platform/process/signals.hpp"
#include "support/process_run.hpp"
#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PtyOptions;
using testing::PtyTerminal;

constexpr int kPipeSize = 4096;

class StallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installRunSignals();
        pendingInterruption(SignalTaking::TakeAny);
        char pattern[] = "/tmp/brelko42-stall-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fifo_ = dir_ / "printer";
        ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    }
    void TearDown() override
    {
        pendingInterruption(SignalTaking::TakeAny);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    fs::path fifo_;
};

enum class Stall {
    NoReader,        // a FIFO nobody opens: the open waits
    StoppedReader,   // a FIFO held open by a reader that reads nothing: the writes wait
    HeldSerialLine,  // a terminal line (a serial port) whose output is stopped: the writes wait
};

const char* nameOf(Stall stall)
{
    switch (stall) {
    case Stall::NoReader: return "no reader";
    case Stall::StoppedReader: return "stopped reader";
    case Stall::HeldSerialLine: return "held serial line";
    }
    return "";
}

constexpr Stall kStalls[] = {Stall::NoReader, Stall::StoppedReader, Stall::HeldSerialLine};

// A destination that takes nothing, as `stall` says; what holds it up is let go with it.
class StalledDestination {
public:
    StalledDestination(Stall stall, const fs::path& fifo) : path_(fifo.string())
    {
        if (stall == Stall::StoppedReader) {
            far_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            EXPECT_GE(far_, 0);
            EXPECT_EQ(::fcntl(far_, F_SETPIPE_SZ, kPipeSize), kPipeSize);
        } else if (stall == Stall::HeldSerialLine) {
            // The line's own side stays open with its output suspended, as a printer that
            // has sent XOFF or dropped CTS leaves it; the program's raw mode does not resume it.
            char name[128];
            EXPECT_EQ(::openpty(&far_, &line_, name, nullptr, nullptr), 0);
            EXPECT_EQ(::fcntl(far_, F_SETFL, O_NONBLOCK), 0);
            EXPECT_EQ(::tcflow(line_, TCOOFF), 0);
            path_ = name;
        }
    }
    ~StalledDestination()
    {
        if (line_ >= 0) ::close(line_);
        if (far_ >= 0) ::close(far_);
    }
    StalledDestination(const StalledDestination&) = delete;
    StalledDestination& operator=(const StalledDestination&) = delete;

    const std::string& path() const { return path_; }

    // What the far end can read of what the program wrote, up to `most` bytes.
    std::string taken(std::size_t most) const
    {
        std::string bytes(most, '\0');
        const ssize_t got = far_ >= 0 ? ::read(far_, bytes.data(), most) : -1;
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }

private:
    std::string path_;
    int far_ = -1;   // the FIFO's reader, or the line's far end
    int line_ = -1;  // the serial line itself, kept open to keep its output stopped
};

// Reads the FIFO from `delay` on until its writer closes it, in short polls, so that a test
// that fails never leaves the thread blocked.
class LateReader {
public:
    LateReader(const fs::path& fifo, std::chrono::milliseconds delay)
        : thread_([this, fifo, delay] { run(fifo, delay); })
    {
    }
    ~LateReader() { finish(); }
    LateReader(const LateReader&) = delete;
    LateReader& operator=(const LateReader&) = delete;

    // Everything read, once the writer has closed the FIFO (or 10 s have passed).
    std::string received()
    {
        finish();
        return received_;
    }

private:
    void finish()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    void run(const fs::path& fifo, std::chrono::milliseconds delay)
    {
        std::this_thread::sleep_for(delay);
        // Opened without waiting; a writer that is not there yet reads as end of file
        // until it comes, so end of file counts only after something was read.
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        bool writerSeen = false;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 100);
            char buffer[4096];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                writerSeen = true;
                received_.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 && (writerSeen || stop_)) {
                break;
            } else if (got == 0) {
                std::this_thread::sleep_for(20ms);
            }
        }
        ::close(fd);
    }

    std::atomic<bool> stop_{false};
    std::string received_;
    std::thread thread_;
};

// A keyboard on a pipe: what the test writes is typed; Ctrl-C is the break key.
class PipeKeyboard final : public BreakWatch {
public:
    PipeKeyboard() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~PipeKeyboard() override
    {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int keyDescriptor() const override { return fds_[0]; }
    bool breakTyped() override
    {
        char buffer[64];
        for (ssize_t got; (got = ::read(fds_[0], buffer, sizeof buffer)) > 0;)
            kept.append(buffer, static_cast<std::size_t>(got));
        return kept.find('\x03') != std::string::npos;
    }
    void type(const std::string& keys)
    {
        EXPECT_EQ(::write(fds_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // The terminal goes away: its keys end.
    void hangUp()
    {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    std::string kept;

private:
    int fds_[2] = {-1, -1};
};

// How a wait ended: a failure, the break key, a termination signal, or no end at all.
struct Ending {
    std::optional<FatalError> failure;
    bool breakRequested = false;
    int terminationSignal = 0;
};

Ending endingOf(const std::function<void()>& action)
{
    Ending ending;
    try {
        action();
    } catch (const FatalError& failure) {
        ending.failure = failure;
    } catch (const BreakRequested&) {
        ending.breakRequested = true;
    } catch (const TerminationRequested& termination) {
        ending.terminationSignal = termination.signal;
    }
    return ending;
}

TEST_F(StallTest, DestinationThatTakesNothingIsDeviceTimeoutAtTheLimit)
{
    const std::string bytes(3 * kPipeSize, 'x');
    const struct {
        Stall stall;
        FailurePlace place;
        std::size_t taken;  // what the far end holds
    } cases[] = {
        {Stall::NoReader, FailurePlace::PrinterOpen, 0},
        {Stall::StoppedReader, FailurePlace::PrinterWrite, kPipeSize},
        {Stall::HeldSerialLine, FailurePlace::PrinterWrite, 0},
    };
    for (const auto& row : cases) {
        const StalledDestination destination(row.stall, fifo_);
        PathPrinter port(destination.path(), PathKind::DeviceOrFile, {nullptr, 300ms});
        const Ending ending = endingOf([&] {
            port.open();
            port.write(bytes);
        });
        ASSERT_TRUE(ending.failure.has_value()) << nameOf(row.stall);
        EXPECT_EQ(ending.failure->error, RunError::DeviceTimeout) << nameOf(row.stall);
        EXPECT_EQ(ending.failure->place, row.place) << nameOf(row.stall);
        port.close();
        EXPECT_EQ(destination.taken(bytes.size()).size(), row.taken)
            << nameOf(row.stall) << ": the far end holds what the OS took";
    }
}

TEST_F(StallTest, FifoIsOpenedWhenItsReaderComes)
{
    LateReader reader(fifo_, 200ms);
    PathPrinter port(fifo_.string(), PathKind::DeviceOrFile, {nullptr, 10s});
    const Ending ending = endingOf([&] {
        port.open();
        port.write("late reader\r\n");
    });
    port.close();
    EXPECT_FALSE(ending.failure.has_value());
    EXPECT_EQ(reader.received(), "late reader\r\n");
}

// Each way a wait can be cut short, for every stall, long before the limit of 10 s.
TEST_F(StallTest, BreakKeyAndSignalsEndTheWait)
{
    const struct {
        const char* name;
        std::function<void(PipeKeyboard&)> interrupt;
        bool breakRequested;
        int terminationSignal;
        bool signalPending;  // a signal received stays pending for the end of the run
    } ways[] = {
        {"SIGTERM", [](PipeKeyboard&) { ::kill(::getpid(), SIGTERM); }, false, SIGTERM, true},
        {"SIGHUP", [](PipeKeyboard&) { ::kill(::getpid(), SIGHUP); }, false, SIGHUP, true},
        {"SIGINT", [](PipeKeyboard&) { ::kill(::getpid(), SIGINT); }, true, 0, false},
        {"Ctrl-C typed after other keys", [](PipeKeyboard& k) { k.type("ab\x03"); }, true, 0, false},
        {"the terminal goes away", [](PipeKeyboard& k) { k.hangUp(); }, false, SIGHUP, false},
    };
    for (const Stall stall : kStalls) {
        for (const auto& way : ways) {
            const std::string name = std::string(way.name) + ", " + nameOf(stall);
            const StalledDestination destination(stall, fifo_);
            PipeKeyboard keyboard;
            PathPrinter port(destination.path(), PathKind::DeviceOrFile, {&keyboard, 10s});
            std::thread interrupter([&] {
                std::this_thread::sleep_for(150ms);
                way.interrupt(keyboard);
            });
            const auto started = std::chrono::steady_clock::now();
            const Ending ending = endingOf([&] {
                port.open();
                port.write(std::string(3 * kPipeSize, 'x'));
            });
            const auto took = std::chrono::steady_clock::now() - started;
            interrupter.join();
            EXPECT_FALSE(ending.failure.has_value()) << name;
            EXPECT_LT(took, 10s) << name << ": the wait did not reach its limit";
            EXPECT_EQ(ending.breakRequested, way.breakRequested) << name;
            EXPECT_EQ(ending.terminationSignal, way.terminationSignal) << name;
            EXPECT_EQ(pendingInterruption(SignalTaking::Leave).signal, way.signalPending ? way.terminationSignal : 0)
                << name << ": a termination signal stays pending for the end of the run; a break is taken";
            pendingInterruption(SignalTaking::TakeAny);
            port.close();
        }
    }
}

TEST_F(StallTest, KeysTypedDuringTheWaitAreKept)
{
    PipeKeyboard keyboard;
    PathPrinter port(fifo_.string(), PathKind::DeviceOrFile, {&keyboard, 600ms});
    std::thread typist([&] {
        std::this_thread::sleep_for(100ms);
        keyboard.type("E");
        std::this_thread::sleep_for(100ms);
        keyboard.type("2\r");
    });
    const Ending ending = endingOf([&] { port.open(); });
    typist.join();
    ASSERT_TRUE(ending.failure.has_value());
    EXPECT_EQ(ending.failure->error, RunError::DeviceTimeout) << "keys that are not the break key do not end the wait";
    EXPECT_EQ(keyboard.kept, "E2\r");
}

TEST(PrinterTimeLimit, SecondsAboveZeroUpToADay)
{
    const struct {
        const char* setting;
        std::optional<std::chrono::milliseconds> limit;
    } cases[] = {
        {nullptr, 30s},
        {"30", 30s},
        {"1", 1s},
        {"0.25", 250ms},
        {"86400", 86400s},
        {"0.0001", 1ms},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"5s", std::nullopt},
        {" 5", 5s},
        {"86401", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
        {"5 ", 5s},
        {" 5 ", 5s},
        {"\t2.5\t", 2500ms},
        {" ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e2", std::nullopt},
        {"+5", std::nullopt},
        {"5 5", std::nullopt},
        {".5", 500ms},
        {"5.", 5s},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x1p3", std::nullopt},
        {"\u0661", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(printerTimeLimit(row.setting), row.limit) << (row.setting != nullptr ? row.setting : "(unset)");
    }
}

const std::string kTableRoad = " \nA36\n29000000\n36000\nY\nT\n1\n200\nY\n";

TEST_F(StallTest, StreamRunEndsWithDeviceTimeoutAndKeepsWhatThePipeTook)
{
    const std::string hardCopy = testing::withCrLf(testing::readGolden("hardcopy_1_200.txt"));
    const struct {
        Stall stall;
        const char* report;
        bool somethingTaken;
    } cases[] = {
        {Stall::NoReader, "\nDevice timeout in module BRELKO42 at address 1B42:0734\n", false},
        {Stall::StoppedReader, "\nDevice timeout in module BRELKO42 at address 1B42:0756\n", true},
        {Stall::HeldSerialLine, "\nDevice timeout in module BRELKO42 at address 1B42:0756\n", false},
    };
    for (const auto& row : cases) {
        const StalledDestination destination(row.stall, fifo_);
        const auto result = testing::runProcess({BRELKO42_BINARY}, kTableRoad,
                                                {"BRELKO42_PRINTER=" + destination.path(),
                                                 "BRELKO42_PRINTER_TIMEOUT=0.5", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.status, 0) << nameOf(row.stall) << "\n" << result.err;
        EXPECT_NE(result.out.find(row.report), std::string::npos) << nameOf(row.stall) << "\n" << result.out;
        const std::string taken = destination.taken(hardCopy.size());
        EXPECT_EQ(!taken.empty(), row.somethingTaken) << nameOf(row.stall);
        EXPECT_EQ(taken, hardCopy.substr(0, taken.size()))
            << nameOf(row.stall) << ": the far end holds the start of the hard copy";
    }
}

TEST_F(StallTest, TimeLimitThatIsNoNumberIsSaidAndTheDefaultUsed)
{
    const fs::path file = dir_ / "printed.txt";
    for (const char* setting : {"abc", "0", "-1", ""}) {
        const auto result =
            testing::runProcess({BRELKO42_BINARY}, kTableRoad,
                                {"BRELKO42_PRINTER=" + file.string(),
                                 std::string("BRELKO42_PRINTER_TIMEOUT=") + setting, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.status, 0) << setting;
        EXPECT_NE(result.err.find("brelko42: BRELKO42_PRINTER_TIMEOUT=" + std::string(setting) +
                                  " is not a number of seconds"),
                  std::string::npos)
            << setting << ": " << result.err;
    }
}

PtyOptions ptyWithPrinter(const std::string& printer, const std::string& limit)
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + printer, "BRELKO42_PRINTER_TIMEOUT=" + limit};
    options.alternateScreen = false;
    return options;
}

// Through the material and the range to the hard copy, whose first line meets the stall.
::testing::AssertionResult startTheHardCopy(PtyTerminal& t)
{
    if (::testing::AssertionResult typed = testing::typeMaterial(t); !typed) return typed;
    if (::testing::AssertionResult walked = testing::walkRoad(t,
                                                              {
                                                                  {"Are Values Correct", "Y\rT\r"},
                                                                  {"Enter lowest value", "1\r200\r"},
                                                                  {"Print hard copy", "Y\r"},
                                                              });
        !walked) {
        return walked;
    }
    t.pump(300ms);
    return ::testing::AssertionSuccess();
}

TEST_F(StallTest, TerminalShowsDeviceTimeoutAfterTheLimit)
{
    PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(fifo_.string(), "1"));
    ASSERT_TRUE(startTheHardCopy(t));
    ASSERT_TRUE(t.waitFor("Hit any key to return to system", 5s)) << t.screenText();
    EXPECT_NE(t.screenText().find("Device timeout in module BRELKO42 at address 1B42:0734"), std::string::npos)
        << t.screenText();
    std::this_thread::sleep_for(200ms);
    t.type("k");
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

TEST_F(StallTest, TerminalBreakKeyAndSignalsEndTheStall)
{
    const struct {
        const char* name;
        Stall stall;
        std::function<void(PtyTerminal&)> interrupt;
        int status;  // after the closing prompt's key for a break
    } cases[] = {
        {"Ctrl-C, no reader", Stall::NoReader, [](PtyTerminal& t) { t.type("\x03"); }, 0},
        {"Ctrl-C, stopped reader", Stall::StoppedReader, [](PtyTerminal& t) { t.type("\x03"); }, 0},
        {"Ctrl-C, held serial line", Stall::HeldSerialLine, [](PtyTerminal& t) { t.type("\x03"); }, 0},
        {"SIGINT, no reader", Stall::NoReader, [](PtyTerminal& t) { t.signal(SIGINT); }, 0},
        {"SIGTERM, no reader", Stall::NoReader, [](PtyTerminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGTERM, stopped reader", Stall::StoppedReader, [](PtyTerminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGTERM, held serial line", Stall::HeldSerialLine, [](PtyTerminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP, no reader", Stall::NoReader, [](PtyTerminal& t) { t.signal(SIGHUP); }, 128 + SIGHUP},
    };
    for (const auto& row : cases) {
        const StalledDestination destination(row.stall, fifo_);
        PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(destination.path(), "60"));
        ASSERT_TRUE(startTheHardCopy(t)) << row.name;
        row.interrupt(t);
        if (row.status == 0) {
            ASSERT_TRUE(t.waitFor("Hit any key to return to system", 5s)) << row.name << "\n" << t.screenText();
            EXPECT_NE(t.screenText().find("*Break*"), std::string::npos) << row.name << "\n" << t.screenText();
            std::this_thread::sleep_for(200ms);
            t.type("k");
        }
        EXPECT_EQ(t.waitExit(5s), std::optional<int>(row.status)) << row.name;
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << row.name;
    }
}

TEST_F(StallTest, TerminalKeepsKeysTypedWhileThePrinterWaits)
{
    PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(fifo_.string(), "60"));
    ASSERT_TRUE(testing::reachReviewMenu(t));
    t.type("P");
    t.pump(300ms);
    // Typed while the printer has no reader: the review menu's E and the closing menu's 2.
    t.type("E2\r");
    t.pump(300ms);
    std::string printed;
    {
        LateReader reader(fifo_, 0ms);
        ASSERT_TRUE(t.waitForRow(12, "                                  End", 5s)) << t.screenText();
        EXPECT_EQ(t.waitExit(5s), std::optional<int>(0));
        printed = reader.received();
    }
    // The first printing: the heading and one case, the first 15 lines of the golden report.
    const std::string golden = testing::readGolden("report_first_then_again.txt");
    std::size_t firstPrinting = 0;
    for (int line = 0; line < 15; ++line) firstPrinting = golden.find('\n', firstPrinting) + 1;
    EXPECT_EQ(testing::withUnixLineEnds(printed), golden.substr(0, firstPrinting))
        << "the first printing reached the reader once it came";
}

// A window made 1 x 1 while the printer waits loses what it showed; grown back, it shows the
// screen again while the wait goes on, as it does at a prompt.
TEST_F(StallTest, TheScreenComesBackWhenTheWindowGrowsDuringTheWait)
{
    PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(fifo_.string(), "60"));
    startTheHardCopy(t);
    ASSERT_NE(t.screenText().find("Print hard copy"), std::string::npos) << t.screenText();
    t.resize(1, 1);
    t.pump(300ms);
    t.resize(25, 80);
    EXPECT_TRUE(t.waitFor("Print hard copy", 2s)) << t.screenText();
    EXPECT_EQ(t.waitExit(0ms), std::nullopt) << "the printer is still waited for";
    t.signal(SIGTERM);
    EXPECT_EQ(t.waitExit(5s), std::optional<int>(128 + SIGTERM));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

}  // namespace
}  // namespace brelko
