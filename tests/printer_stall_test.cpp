// Printer destinations that take nothing: a FIFO nobody reads and one whose reader stopped
// reading. The wait for them ends by the time limit ("Device timeout"), by the break key
// or by a signal that ends the run, and keys typed meanwhile are kept. First the printer
// port itself, then the whole program in stream mode and in a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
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
#include "platform/path_printer.hpp"
#include "platform/printer_wait.hpp"
#include "platform/signals.hpp"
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

// The size is one 4096-byte page, so the kernel has nothing to round up. The writes below send 3 *
// 4096 = 12288 bytes: the first 4096 fit, and the other 8192 have to wait for a reader.
constexpr int kPipeSize = 4096;

// Gives each test its own directory and FIFO. The pending signal belongs to the whole process, so
// it is cleared both before and after a test.
class StallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // By default SIGTERM, SIGHUP and SIGINT would end the test process itself, so the handlers
        // must be in place before a test sends one.
        installRunSignals();
        takePendingSignal();
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/brelko42-stall-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fifo_ = dir_ / "printer";
        ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    }
    void TearDown() override
    {
        takePendingSignal();
        fs::remove_all(dir_);
    }

    // Holds the FIFO open for reading with a small pipe, and never reads.
    int stoppedReader() const
    {
        // With O_NONBLOCK a read-only open of a FIFO returns at once even without a writer. From
        // then on a writer's open succeeds, which moves the stall from the open to the write. The
        // caller closes the descriptor.
        const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        // F_SETPIPE_SZ returns the size really set. The tests count on exactly this capacity, so a
        // rounded size has to show up here.
        EXPECT_EQ(::fcntl(fd, F_SETPIPE_SZ, kPipeSize), kPipeSize);
        return fd;
    }

    fs::path dir_;
    fs::path fifo_;
};

// Reads the FIFO from `delay` on until its writer closes it, in short polls, so that a test
// that fails never leaves the thread blocked.
class LateReader {
public:
    // The thread copies fifo and delay, because it may still be using them after the constructor's
    // arguments are gone.
    LateReader(const fs::path& fifo, std::chrono::milliseconds delay)
        : thread_([this, fifo, delay] { run(fifo, delay); })
    {
    }
    // Destroying a std::thread that is still joinable calls std::terminate, so the destructor
    // joins as well, even if a test returned early on a failed assertion.
    ~LateReader() { finish(); }
    LateReader(const LateReader&) = delete;
    LateReader& operator=(const LateReader&) = delete;

    // Everything read, once the writer has closed the FIFO (or 10 s have passed).
    std::string received()
    {
        // The join comes first because received_ has no lock: it may be read here only when run()
        // is over.
        finish();
        return received_;
    }

private:
    void finish()
    {
        // stop_ ends the loop only at an end of file, for the case that no writer ever came. Bytes
        // still in the pipe are read first, and a writer that stays open is waited for until the
        // deadline.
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
            // While a writer is open but has sent nothing, read gives -1. No branch below takes
            // that case, so the loop simply goes back to poll.
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                writerSeen = true;
                received_.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 && (writerSeen || stop_)) {
                break;
            } else if (got == 0) {
                // At end of file poll can return immediately; the pause keeps the loop from
                // spinning until a writer sends something.
                std::this_thread::sleep_for(20ms);
            }
        }
        ::close(fd);
    }

    std::atomic<bool> stop_{false};
    std::string received_;
    // Must stay the last member: members are initialized in the order declared, and the thread
    // uses stop_ and received_ as soon as it starts.
    std::thread thread_;
};

// A keyboard on a pipe: what the test writes is typed; Ctrl-C is the break key.
class PipeKeyboard final : public BreakWatch {
public:
    // The read end must not block, since breakTyped() reads until nothing is left and then has to
    // return to the wait.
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
        // Searches everything kept, not just the newest bytes, so a break stays reported once
        // typed. "ab\x03" answers true and leaves all three bytes in kept.
        return kept.find('\x03') != std::string::npos;
    }
    // Called from a second thread while the wait runs. It touches only the pipe, never kept, so
    // the two threads need no lock.
    void type(const std::string& keys) { EXPECT_EQ(::write(fds_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
    std::string kept;

private:
    int fds_[2] = {-1, -1};
};

// How a wait ended: a failure, the break key, a termination signal, or no end at all.
struct Ending {
    // With no failure, no break and a signal of 0, the action returned normally.
    std::optional<FatalError> failure;
    bool breakRequested = false;
    int terminationSignal = 0;
};

// Turns the three exceptions a wait can throw into values that a test can compare. An exception of
// another type passes through and fails the test.
Ending endingOf(const std::function<void()>& action)
{
    Ending ending;
    try {
        action();
    } catch (const FatalError& failure) {
        // Copied, because the caught object is gone once the handler ends.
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
        const char* name;
        bool reader;
        FailurePlace place;
    } cases[] = {
        {"a FIFO without a reader: the open", false, FailurePlace::PrinterOpen},
        {"a FIFO whose reader stopped: the write", true, FailurePlace::PrinterWrite},
    };
    for (const auto& row : cases) {
        const int reader = row.reader ? stoppedReader() : -1;
        // There is no keyboard to watch here, so with no signal sent the 300 ms limit is what ends
        // the wait.
        PathPrinter port(fifo_.string(), PathKind::DeviceOrFile, {nullptr, 300ms});
        // Both rows run the same steps. Without a reader open() throws and write() is never
        // reached; with a stopped reader open() succeeds and write() throws. The place in the
        // failure tells the two apart.
        const Ending ending = endingOf([&] {
            port.open();
            port.write(bytes);
        });
        ASSERT_TRUE(ending.failure.has_value()) << row.name;
        EXPECT_EQ(ending.failure->error, RunError::DeviceTimeout) << row.name;
        EXPECT_EQ(ending.failure->place, row.place) << row.name;
        if (reader >= 0) {
            // Room for all 12288 bytes, so that a pipe holding more than 4096 would be noticed.
            std::string taken(bytes.size(), '\0');
            const ssize_t got = ::read(reader, taken.data(), taken.size());
            EXPECT_EQ(got, kPipeSize) << row.name << ": the pipe holds what the OS took";
            ::close(reader);
        }
    }
}

TEST_F(StallTest, FifoIsOpenedWhenItsReaderComes)
{
    // The reader opens the FIFO about 200 ms after this line, while open() is already waiting, and
    // well before the port's limit of 10 s.
    LateReader reader(fifo_, 200ms);
    PathPrinter port(fifo_.string(), PathKind::DeviceOrFile, {nullptr, 10s});
    const Ending ending = endingOf([&] {
        port.open();
        port.write("late reader\r\n");
    });
    // The reader sees end of file only when the port has closed its end. Left open, received()
    // would take until the reader's 10 s deadline.
    port.close();
    EXPECT_FALSE(ending.failure.has_value());
    EXPECT_EQ(reader.received(), "late reader\r\n");
}

// Each way a wait can be cut short, for both stalls, long before the limit of 10 s.
TEST_F(StallTest, BreakKeyAndSignalsEndTheWait)
{
    const struct {
        const char* name;
        std::function<void(PipeKeyboard&)> interrupt;
        bool breakRequested;
        int terminationSignal;
    } ways[] = {
        {"SIGTERM", [](PipeKeyboard&) { ::kill(::getpid(), SIGTERM); }, false, SIGTERM},
        {"SIGHUP", [](PipeKeyboard&) { ::kill(::getpid(), SIGHUP); }, false, SIGHUP},
        {"SIGINT", [](PipeKeyboard&) { ::kill(::getpid(), SIGINT); }, true, 0},
        {"Ctrl-C typed after other keys", [](PipeKeyboard& k) { k.type("ab\x03"); }, true, 0},
    };
    // Two stalls times four ways give eight runs, each with its own port and keyboard; a shared
    // keyboard would still report the Ctrl-C of an earlier run.
    for (const bool reader : {false, true}) {
        for (const auto& way : ways) {
            const std::string name = std::string(way.name) + (reader ? ", stopped reader" : ", no reader");
            const int readerFd = reader ? stoppedReader() : -1;
            PipeKeyboard keyboard;
            PathPrinter port(fifo_.string(), PathKind::DeviceOrFile, {&keyboard, 10s});
            // The interruption has to come from a second thread, as this one is held in the wait.
            // 150 ms lets the wait begin first.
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
            // The thread uses keyboard and way by reference, so it must be finished before this
            // pass of the loop ends. endingOf() catches the expected exceptions, so the join is
            // reached.
            interrupter.join();
            EXPECT_FALSE(ending.failure.has_value()) << name;
            EXPECT_LT(took, 10s) << name << ": the wait did not reach its limit";
            EXPECT_EQ(ending.breakRequested, way.breakRequested) << name;
            EXPECT_EQ(ending.terminationSignal, way.terminationSignal) << name;
            // Peeking does not clear the signal. After SIGTERM it is still SIGTERM here; after
            // SIGINT it is 0, because the wait has already taken the break.
            EXPECT_EQ(peekPendingSignal(), way.terminationSignal)
                << name << ": a termination stays pending for the end of the run; a break is taken";
            // Without this a termination from this row would still be pending when the next row
            // starts its wait.
            takePendingSignal();
            port.close();
            if (readerFd >= 0) ::close(readerFd);
        }
    }
}

TEST_F(StallTest, KeysTypedDuringTheWaitAreKept)
{
    PipeKeyboard keyboard;
    // The keys come at about 100 ms and 200 ms, both well inside the 600 ms limit.
    PathPrinter port(fifo_.string(), PathKind::DeviceOrFile, {&keyboard, 600ms});
    std::thread typist([&] {
        std::this_thread::sleep_for(100ms);
        keyboard.type("E");
        std::this_thread::sleep_for(100ms);
        keyboard.type("2\r");
    });
    // With no reader the open alone stalls, so nothing needs to be written.
    const Ending ending = endingOf([&] { port.open(); });
    typist.join();
    ASSERT_TRUE(ending.failure.has_value());
    EXPECT_EQ(ending.failure->error, RunError::DeviceTimeout) << "keys that are not the break key do not end the wait";
    EXPECT_EQ(keyboard.kept, "E2\r");
}

// An unset variable means 30 s, while an empty one is refused. 0.0001 s is 0.1 ms and becomes 1
// ms, not a limit of zero. The day itself, 86400 s, is accepted and 86401 is not. A leading blank
// is allowed, a trailing unit is not.
TEST(PrinterTimeLimit, SecondsAboveZeroUpToADay)
{
    const struct {
        const char* setting;
        std::optional<std::chrono::milliseconds> limit;
    } cases[] = {
        {nullptr, 30s},   {"30", 30s},      {"1", 1s},           {"0.25", 250ms},
        {"86400", 86400s}, {"0.0001", 1ms}, {"", std::nullopt},  {"0", std::nullopt},
        {"-5", std::nullopt}, {"abc", std::nullopt}, {"5s", std::nullopt}, {" 5", 5s},
        {"86401", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(printerTimeLimit(row.setting), row.limit) << (row.setting != nullptr ? row.setting : "(unset)");
    }
}

// One line of standard input for each answer. The last five, T, 1, 200 and Y after the first Y,
// are the ones startTheHardCopy() types at the terminal.
const std::string kTableRoad = " \nA36\n29000000\n36000\nY\nT\n1\n200\nY\n";

TEST_F(StallTest, StreamRunEndsWithDeviceTimeoutAndKeepsWhatThePipeTook)
{
    // The golden file is converted because the printer receives CR LF line ends.
    const std::string hardCopy = testing::withCrLf(testing::readGolden("hardcopy_1_200.txt"));
    const struct {
        const char* name;
        bool reader;
        const char* report;
    } cases[] = {
        {"no reader", false, "\nDevice timeout in module BRELKO42 at address 1B42:0734\n"},
        {"stopped reader", true, "\nDevice timeout in module BRELKO42 at address 1B42:0756\n"},
    };
    for (const auto& row : cases) {
        const int reader = row.reader ? stoppedReader() : -1;
        // The limit of 0.5 s applies to the program's own wait. The test keeps its reader open
        // meanwhile, so the bytes in the pipe outlive the program.
        const auto result = testing::runProcess(
            {BRELKO42_BINARY}, kTableRoad,
            {"BRELKO42_PRINTER=" + fifo_.string(), "BRELKO42_PRINTER_TIMEOUT=0.5", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.status, 0) << row.name << "\n" << result.err;
        EXPECT_NE(result.out.find(row.report), std::string::npos) << row.name << "\n" << result.out;
        if (reader >= 0) {
            std::string taken(hardCopy.size(), '\0');
            const ssize_t got = ::read(reader, taken.data(), taken.size());
            // Must stop the test here: a result of -1 converted to size_t would ask resize for an
            // enormous string.
            ASSERT_GT(got, 0) << row.name;
            taken.resize(static_cast<std::size_t>(got));
            EXPECT_EQ(taken, hardCopy.substr(0, taken.size())) << row.name << ": the pipe holds the start of the hard copy";
            ::close(reader);
        }
    }
}

TEST_F(StallTest, TimeLimitThatIsNoNumberIsSaidAndTheDefaultUsed)
{
    // An ordinary file does not stall, so the run finishes normally and only the message about the
    // setting is of interest.
    const fs::path file = dir_ / "printed.txt";
    for (const char* setting : {"abc", "0", "-1", ""}) {
        const auto result = testing::runProcess({BRELKO42_BINARY}, kTableRoad,
                                                {"BRELKO42_PRINTER=" + file.string(),
                                                 std::string("BRELKO42_PRINTER_TIMEOUT=") + setting,
                                                 "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.status, 0) << setting;
        EXPECT_NE(result.err.find("brelko42: BRELKO42_PRINTER_TIMEOUT=" + std::string(setting) +
                                  " is not a number of seconds"),
                  std::string::npos)
            << setting << ": " << result.err;
    }
}

PtyOptions ptyWithPrinter(const fs::path& printer, const std::string& limit)
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + printer.string(), "BRELKO42_PRINTER_TIMEOUT=" + limit};
    options.alternateScreen = false;
    return options;
}

// Through the material and the range to the hard copy, whose first line meets the stall.
void startTheHardCopy(PtyTerminal& t)
{
    testing::typeMaterial(t);
    t.type("Y\rT\r");
    // A failed ASSERT returns from this helper only; the calling test carries on and fails at its
    // own next check.
    ASSERT_TRUE(t.waitFor("Enter lowest value"));
    t.type("1\r200\r");
    ASSERT_TRUE(t.waitFor("Print hard copy"));
    t.type("Y\r");
    // Gives the program time to reach the stall before the caller types a key or sends a signal.
    t.pump(300ms);
}

TEST_F(StallTest, TerminalShowsDeviceTimeoutAfterTheLimit)
{
    // The 1 s limit runs out well within the 5 s allowed for the closing prompt.
    PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(fifo_, "1"));
    startTheHardCopy(t);
    ASSERT_TRUE(t.waitFor("Hit any key to return to system", 5s)) << t.screenText();
    EXPECT_NE(t.screenText().find("Device timeout in module BRELKO42 at address 1B42:0734"), std::string::npos)
        << t.screenText();
    std::this_thread::sleep_for(200ms);
    t.type("k");
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
    // The terminal settings must be back as they were before the run, also after a failure.
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

TEST_F(StallTest, TerminalBreakKeyAndSignalsEndTheStall)
{
    const struct {
        const char* name;
        bool reader;
        std::function<void(PtyTerminal&)> interrupt;
        int status;  // after the closing prompt's key for a break
    } cases[] = {
        {"Ctrl-C, no reader", false, [](PtyTerminal& t) { t.type("\x03"); }, 0},
        {"Ctrl-C, stopped reader", true, [](PtyTerminal& t) { t.type("\x03"); }, 0},
        {"SIGINT, no reader", false, [](PtyTerminal& t) { t.signal(SIGINT); }, 0},
        {"SIGTERM, no reader", false, [](PtyTerminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGTERM, stopped reader", true, [](PtyTerminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP, no reader", false, [](PtyTerminal& t) { t.signal(SIGHUP); }, 128 + SIGHUP},
    };
    for (const auto& row : cases) {
        const int reader = row.reader ? stoppedReader() : -1;
        // With a limit of 60 s, an ending within the 5 s waits below can only come from the key or
        // the signal.
        PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(fifo_, "60"));
        startTheHardCopy(t);
        row.interrupt(t);
        // Only a break leads to the closing prompt, which needs a key. A termination signal ends
        // the program without one, with status 128 plus its number: 143 for SIGTERM, 129 for
        // SIGHUP.
        if (row.status == 0) {
            ASSERT_TRUE(t.waitFor("Hit any key to return to system", 5s)) << row.name << "\n" << t.screenText();
            EXPECT_NE(t.screenText().find("*Break*"), std::string::npos) << row.name << "\n" << t.screenText();
            std::this_thread::sleep_for(200ms);
            t.type("k");
        }
        EXPECT_EQ(t.waitExit(5s), std::optional<int>(row.status)) << row.name;
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << row.name;
        // Closed only after the program has ended; closing it earlier would make the write fail
        // instead of stall.
        if (reader >= 0) ::close(reader);
    }
}

TEST_F(StallTest, TerminalKeepsKeysTypedWhileThePrinterWaits)
{
    PtyTerminal t({BRELKO42_BINARY}, ptyWithPrinter(fifo_, "60"));
    testing::typeMaterial(t);
    t.type("Y\rC\r");
    ASSERT_TRUE(t.waitFor("Enter Column Identification"));
    t.type("Column C-1\rY\r1\r120\r2\rY\r");
    ASSERT_TRUE(t.waitFor("CRITICAL / ALLOWABLE COLUMN STRESSES"));
    t.type(" ");
    ASSERT_TRUE(t.waitFor("Enter  -P-  to print"));
    t.type("P");
    t.pump(300ms);
    // Typed while the printer has no reader: the review menu's E and the closing menu's 2.
    t.type("E2\r");
    t.pump(300ms);
    std::string printed;
    {
        // The reader's arrival releases the open. Nothing more is typed after this, so the closing
        // screen and the exit below can only come from the kept "E2" and Enter.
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

}  // namespace
}  // namespace brelko
