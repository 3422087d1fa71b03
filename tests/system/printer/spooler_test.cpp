// Printing through the print spooler, against a private scheduler started for this test
// program: its queues hand each job to a capture backend that appends it to a file.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/run_error.hpp"
#include "platform/printer/printer_ports.hpp"
#include "support/process_run.hpp"
#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::failureOf;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The upper bound for every waitUntil below: the scheduler's start, its end after SIGTERM, and the
// arrival of a job in a capture file. It is reached in failing cases, so a generous value does not
// slow a passing run.
constexpr auto kSchedulerWait = 15s;
// Mode 0755. The temporary folder needs it so that lp can pass through, and the capture script
// needs it to be executable.
constexpr fs::perms kReadableByAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

// A file that does not exist reads as an empty string. capturedSize depends on this, since a queue
// has no capture file until its first job.
std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, so the file is complete and
// closed on return. Existing contents are replaced.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The scheduler and its tools live in sbin, which a user's PATH may leave out.
std::string findProgram(const std::string& name)
{
    std::string directories = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The system folders go last, so a program found through PATH wins. With PATH unset the list
    // starts with a colon, and the empty entry before it is skipped below.
    directories += ":/usr/sbin:/sbin";
    std::istringstream list(directories);
    for (std::string directory; std::getline(list, directory, ':');) {
        const fs::path candidate = fs::path(directory) / name;
        if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    // An empty result means not found; start() turns it into a readable failure before it forks.
    return {};
}

// Runs a program without a shell; its standard output is returned, its exit status kept.
std::string runTool(const std::vector<std::string>& arguments, int& status)
{
    // The status is the raw one from waitpid, so callers must read it with WIFEXITED and
    // WEXITSTATUS. A program that execv cannot start ends with 127, which arrives here as 127 *
    // 256 = 32512. A failed pipe gives -1.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        status = -1;
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The pointers refer to the caller's strings, which stay alive in the child until execv
        // replaces it. The first argument must be a path, because execv does not search PATH;
        // callers get it from findProgram.
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child with more output than the pipe holds would
    // block on its write while the parent waited for its exit. The end of file arrives because the
    // parent has closed its own write end above.
    for (ssize_t count; (count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeFds[0]);
    ::waitpid(child, &status, 0);
    return output;
}

// Polls the condition every 20 ms and returns false once kSchedulerWait has passed. The condition
// is tested before the clock, so one that already holds returns without a sleep. It may have side
// effects, as the waitpid calls in start() and stop() do, and is not called again after it has
// returned true.
bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kSchedulerWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A successful connect proves that somebody listens, which the mere existence of the socket file
// would not: the file can outlast its process.
bool acceptsConnections(const fs::path& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most size - 1 bytes into the zeroed structure keeps the final zero byte in place.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A scheduler of its own in a temporary folder: configuration, spool, cache, state and logs
// there, listening on a local socket there, running its backends as lp (or as the user
// when not started by root), with a capture backend beside the system's ones.
class PrivateScheduler {
public:
    PrivateScheduler()
    {
        char pattern[] = "/tmp/brelko42-cups-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        dir_ = pattern;
        // The backends run as the scheduler's user and must reach their programs and files.
        fs::permissions(dir_, kReadableByAll);
        // The "out" folder has to exist before writeConfiguration, which gives it to lp when the
        // test runs as root.
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "home", "client", "out"}) {
            fs::create_directories(dir_ / sub);
        }
        writeConfiguration();
        linkServerPrograms();
    }

    ~PrivateScheduler()
    {
        // The scheduler must have ended before its folder goes, as it still writes logs and state
        // there.
        stop();
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path socketPath() const { return dir_ / "cups.sock"; }
    // One file per queue, named after it. The same path is part of the queue's device URI, from
    // which the capture backend takes it, and the backend adds ".title" for the titles.
    fs::path capturePath(const std::string& queue) const { return dir_ / "out" / queue; }

    // False after stop(), which is how SetUp notices that an earlier test ended the scheduler.
    bool running() const { return pid_ > 0; }

    ::testing::AssertionResult start()
    {
        const std::string cupsd = findProgram("cupsd");
        if (cupsd.empty()) {
            return ::testing::AssertionFailure() << "cupsd not found: install the cups package";
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Ends with this test program, however that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int log = ::open((dir_ / "log" / "cupsd.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            // The option -f keeps cupsd in the foreground. Without it the scheduler would detach
            // into another process, and pid_ would no longer be the one to signal and wait for.
            const std::string conf = (dir_ / "cupsd.conf").string();
            const std::string files = (dir_ / "cups-files.conf").string();
            ::execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The wait ends on two outcomes, a scheduler that accepts connections or one that has
        // already exited, so that a broken configuration is reported at once and not after 15 s.
        // The check after the wait tells them apart by pid_.
        const bool ready = waitUntil([&] {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // waitpid has reaped the child, so its number may be given to another process.
                // Forgetting it keeps stop() from signalling a stranger.
                pid_ = -1;
                return true;
            }
            return acceptsConnections(socketPath());
        });
        if (!ready || pid_ < 0) {
            // Ends a scheduler that runs but did not listen in time; for one that has already
            // exited, pid_ is -1 and stop() returns at once.
            stop();
            return ::testing::AssertionFailure() << "the scheduler did not start:\n" << logs();
        }
        return ::testing::AssertionSuccess();
    }

    void stop()
    {
        // Calling this twice is harmless, which matters because tests stop the scheduler
        // themselves and the destructor calls it again.
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGTERM);
        // The polling waitpid also reaps the child, so no zombie remains after a normal end.
        const bool ended = waitUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; });
        // SIGKILL cannot be caught or ignored, so the blocking waitpid that follows it will
        // return.
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // A scheduler that keeps its connections and answers nothing, and then itself again.
    void pause() const { ::kill(pid_, SIGSTOP); }
    // Continuing a process that is not stopped does no harm, so tests may call this without
    // knowing whether pause() came first. It must come before stop(): a stopped process does not
    // act on SIGTERM until it continues, and stop() would wait its full 15 s and then kill it.
    void resume() const { ::kill(pid_, SIGCONT); }

    ::testing::AssertionResult administer(std::vector<std::string> arguments)
    {
        // The socket is named explicitly, so the command goes to this scheduler and leaves the
        // machine's own printers alone. The vector is taken by value because it is extended here.
        arguments.insert(arguments.begin(), {findProgram("lpadmin"), "-h", socketPath().string()});
        int status = 0;
        runTool(arguments, status);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return ::testing::AssertionFailure() << "lpadmin failed:\n" << logs();
        }
        return ::testing::AssertionSuccess();
    }

    // Jobs the scheduler holds for the queue, done or not.
    std::size_t jobCount(const std::string& queue) const
    {
        int status = 0;
        // Finished jobs must be listed too. A job may be done before the next call, and without
        // "-W all" it would vanish from the count that the tests compare before and after a close.
        const std::string listing =
            runTool({findProgram("lpstat"), "-h", socketPath().string(), "-W", "all", "-o", queue}, status);
        std::size_t lines = 0;
        std::istringstream text(listing);
        for (std::string line; std::getline(text, line);) {
            lines += line.empty() ? 0 : 1;
        }
        return lines;
    }

    // Either log may be absent and then adds nothing, so this also works in the message of a
    // failed start.
    std::string logs() const { return contentsOf(dir_ / "log" / "cupsd.out") + contentsOf(dir_ / "log" / "error_log"); }

    const fs::path& dir() const { return dir_; }

private:
    void writeConfiguration()
    {
        // Without root the scheduler cannot switch to another user, so the configuration names the
        // user and group that run the test.
        const bool root = ::geteuid() == 0;
        const std::string user = root ? "lp" : ::getpwuid(::geteuid())->pw_name;
        const std::string group = root ? "lp" : ::getgrgid(::getegid())->gr_name;
        const std::string d = dir_.string();
        // The one Listen line is the local socket of socketPath(), so no network port is opened
        // and a system scheduler is not disturbed.
        writeFile(dir_ / "cupsd.conf", "Listen " + d +
                                           "/cups.sock\n"
                                           "LogLevel info\n"
                                           "Browsing No\n"
                                           "WebInterface No\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        // All working paths point into the temporary folder, so that nothing is written to the
        // system's spool or logs. SystemGroup names who may administer the scheduler; it has to
        // cover the account running the test, or lpadmin would be refused.
        writeFile(dir_ / "cups-files.conf", "User " + user + "\nGroup " + group +
                                                "\n"
                                                "SystemGroup " +
                                                (root ? "root" : group) +
                                                "\n"
                                                "ServerRoot " +
                                                d + "\nServerBin " + d +
                                                "/bin\n"
                                                "RequestRoot " +
                                                d + "/spool\nTempDir " + d +
                                                "/spool/tmp\n"
                                                "CacheDir " +
                                                d + "/cache\nStateDir " + d +
                                                "/state\n"
                                                "AccessLog " +
                                                d + "/log/access_log\nErrorLog " + d +
                                                "/log/error_log\n"
                                                "PageLog " +
                                                d + "/log/page_log\nPrintcap " + d + "/printcap\n");
        // The folder was created by root, but the backends run as lp and have to create their
        // capture files in it. Without root both are the same user and nothing needs to change.
        if (root) {
            const passwd* lp = ::getpwnam("lp");
            if (lp == nullptr || ::chown((dir_ / "out").c_str(), lp->pw_uid, lp->pw_gid) != 0) {
                throw std::runtime_error("the lp user cannot be given the capture folder");
            }
        }
    }

    // The server programs are the system's; only the capture backend is added.
    void linkServerPrograms()
    {
        const fs::path system = "/usr/lib/cups";
        // "backend" is a real folder and not a link to the system's, so the capture script can be
        // added without touching /usr/lib/cups.
        fs::create_directories(dir_ / "bin" / "backend");
        for (const auto& entry : fs::directory_iterator(system)) {
            // The name is already taken by the folder made above, and create_symlink would throw
            // on it. The system's backends are linked one by one in the next loop.
            if (entry.path().filename() != "backend") {
                fs::create_symlink(entry.path(), dir_ / "bin" / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(system / "backend")) {
            fs::create_symlink(entry.path(), dir_ / "bin" / "backend" / entry.path().filename());
        }
        // Arguments: job id, user, title, copies, options and, when given, the job's file;
        // without the file the job comes on standard input. The title goes beside the bytes.
        const fs::path capture = dir_ / "bin" / "backend" / "capture";
        // Called without arguments, the script describes itself, as CUPS expects of a backend. For
        // a job it strips "capture:" from DEVICE_URI, so "capture:/tmp/x/out/q" becomes the file
        // /tmp/x/out/q. Both outputs are appended to, which is why tests note the size beforehand.
        // The title is written before the bytes, so whoever sees the complete bytes can also read
        // the title.
        writeFile(capture,
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then\n"
                  "  echo 'direct capture \"Unknown\" \"Capture\"'; exit 0\n"
                  "fi\n"
                  "out=${DEVICE_URI#capture:}\n"
                  "printf '%s\\n' \"$3\" >> \"$out.title\"\n"
                  "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
        // A newly written file has no execute permission, and the scheduler could not start the
        // backend without it.
        fs::permissions(capture, kReadableByAll);
    }

    fs::path dir_;
    // The value -1 stands for no scheduler to signal or wait for; start() and stop() restore it
    // whenever the child has been reaped.
    pid_t pid_ = -1;
};

// The bytes a run could print: text, CR LF line ends, and every other byte value once.
std::string printedBytes(const std::string& heading)
{
    std::string bytes = heading + "\r\n";
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end. With the heading "one job" the result has 7 + 2 + 256 + 2 = 267 bytes.
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes + "\r\n";
}

// Hands the bytes over the way the printer channel does: one character at a time.
void printEachByte(PrinterPort& port, const std::string& bytes)
{
    // The port is left open on return, so that the caller decides whether the job goes out through
    // close() or through the destructor.
    port.open();
    for (const char byte : bytes) {
        port.write(std::string_view(&byte, 1));
    }
}

constexpr const char* kNamedQueue = "brelko-named";
constexpr const char* kDefaultQueue = "brelko-default";

// One scheduler serves the whole suite, because starting one for every test would be slow. Tests
// share its queues and capture files, so they compare growth and not absolute contents, and they
// may stop it: SetUp starts it again for the next test.
class SpoolerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Construction comes first because the environment below takes its paths from the
        // scheduler's folder. The process itself starts after the environment is complete.
        scheduler_ = new PrivateScheduler();
        // The library reads these when first used; a developer's own defaults stay out.
        ::setenv("CUPS_SERVER", scheduler_->socketPath().c_str(), 1);
        ::setenv("HOME", (scheduler_->dir() / "home").c_str(), 1);
        ::setenv("CUPS_SERVERROOT", (scheduler_->dir() / "client").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (scheduler_->dir() / "home" / "state").c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        // The result is stored and not checked here; SetUp asserts it, so every test of the suite
        // reports the cause of a failed setup.
        setUpResult_ = scheduler_->start();
        if (setUpResult_) {
            setUpResult_ = addQueues();
        }
    }

    static void TearDownTestSuite()
    {
        delete scheduler_;
        scheduler_ = nullptr;
    }

    static ::testing::AssertionResult addQueues()
    {
        for (const char* queue : {kNamedQueue, kDefaultQueue}) {
            // The position of -E matters to lpadmin: after -p it enables the queue and lets it
            // accept jobs, while before it the option would ask for encryption.
            const auto added =
                scheduler_->administer({"-p", queue, "-v", "capture:" + scheduler_->capturePath(queue).string(), "-E"});
            if (!added) {
                return added;
            }
        }
        // The default can be set now that both queues exist. The cases with an unset or empty
        // queue name print to it.
        return scheduler_->administer({"-d", kDefaultQueue});
    }

    void SetUp() override
    {
        ASSERT_TRUE(setUpResult_);
        // The queues need not be added again after a restart, since the scheduler's configuration
        // stays in its folder when stop() ends the process.
        if (!scheduler_->running()) {
            ASSERT_TRUE(scheduler_->start());
        }
    }

    // Waits for the queue's capture file to grow by the expected bytes and returns them.
    static std::string capturedAfter(const std::string& queue, std::size_t sizeBefore, std::size_t expectedSize)
    {
        const fs::path capture = scheduler_->capturePath(queue);
        // The result of the wait is ignored on purpose. After a timeout the bytes that did arrive
        // are returned, and the caller's comparison shows what is missing. With 267 bytes before
        // and 267 expected, the wait ends at 534 and the part from offset 267 is returned.
        waitUntil([&] { return contentsOf(capture).size() >= sizeBefore + expectedSize; });
        const std::string all = contentsOf(capture);
        // The tail is not cut to the expected size, so surplus bytes fail the comparison too. The
        // size check avoids the exception substr throws for a start beyond the end.
        return all.size() >= sizeBefore ? all.substr(sizeBefore) : std::string();
    }

    // Take this before the job is submitted; read afterwards, it could already include some of the
    // job's bytes.
    static std::size_t capturedSize(const std::string& queue)
    {
        return contentsOf(scheduler_->capturePath(queue)).size();
    }

    static PrivateScheduler* scheduler_;
    static ::testing::AssertionResult setUpResult_;
};

PrivateScheduler* SpoolerTest::scheduler_ = nullptr;
::testing::AssertionResult SpoolerTest::setUpResult_ = ::testing::AssertionSuccess();

// A null setting stands for a variable that is not set, unlike "lp:", which names the spooler
// without a queue. The queue is where the bytes have to arrive.
struct DestinationCase {
    const char* name;
    const char* setting;
    const char* queue;
};

TEST_F(SpoolerTest, PrintedBytesReachTheQueueUnchanged)
{
    const DestinationCase cases[] = {
        {"a named queue", "lp:brelko-named", kNamedQueue},
        {"the default destination, setting unset", nullptr, kDefaultQueue},
        {"the default destination, lp:", "lp:", kDefaultQueue},
    };
    for (const auto& row : cases) {
        // The case's name in the heading makes its bytes differ from those of the other cases, two
        // of which share a queue.
        const std::string bytes = printedBytes(std::string("Printed to ") + row.name);
        const std::size_t before = capturedSize(row.queue);
        const auto port = makePrinterPort(row.setting);
        printEachByte(*port, bytes);
        port->close();
        EXPECT_EQ(capturedAfter(row.queue, before, bytes.size()), bytes) << row.name << "\n" << scheduler_->logs();
    }
}

TEST_F(SpoolerTest, OneJobTitledForTheProgramIsSubmittedOnClose)
{
    const std::string bytes = printedBytes("one job");
    const std::size_t jobsBefore = scheduler_->jobCount(kNamedQueue);
    const auto port = makePrinterPort("lp:brelko-named");
    printEachByte(*port, bytes);
    EXPECT_EQ(scheduler_->jobCount(kNamedQueue), jobsBefore) << "no job before the close";
    const std::size_t before = capturedSize(kNamedQueue);
    port->close();
    EXPECT_EQ(scheduler_->jobCount(kNamedQueue), jobsBefore + 1);
    EXPECT_EQ(capturedAfter(kNamedQueue, before, bytes.size()), bytes);
    // Reading the titles without a wait is possible because the bytes above have arrived and the
    // backend writes the title first.
    const std::string titles = contentsOf(scheduler_->capturePath(kNamedQueue).string() + ".title");
    EXPECT_TRUE(titles.ends_with("brelko42\n")) << titles;
}

TEST_F(SpoolerTest, PrinterLeftOpenIsSubmittedWhenDestroyed)
{
    const std::string bytes = printedBytes("never closed");
    const std::size_t before = capturedSize(kNamedQueue);
    {
        // The scope ends without a close(), so the destructor has to submit the job.
        const auto port = makePrinterPort("lp:brelko-named");
        printEachByte(*port, bytes);
    }
    EXPECT_EQ(capturedAfter(kNamedQueue, before, bytes.size()), bytes);
}

TEST_F(SpoolerTest, UnknownQueueIsUnavailable)
{
    const auto port = makePrinterPort("lp:no-such-queue");
    // The port is created outside failureOf, so the failure has to come from open(); an exception
    // from makePrinterPort would fail the test.
    const auto failure = failureOf([&] { port->open(); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, RunError::DeviceUnavailable);
    EXPECT_EQ(failure->place, FailurePlace::PrinterOpen);
}

TEST_F(SpoolerTest, StoppedSchedulerIsUnavailable)
{
    // Nothing restarts the scheduler here; the next test's SetUp does.
    scheduler_->stop();
    std::vector<const char*> settings = {"lp:brelko-named", "lp:"};
    // Unset falls back to the first parallel port, which this check needs to be absent.
    if (!fs::exists("/dev/lp0")) {
        settings.push_back(nullptr);
    }
    for (const char* setting : settings) {
        const char* name = setting != nullptr ? setting : "(unset)";
        const auto port = makePrinterPort(setting);
        const auto failure = failureOf([&] { port->open(); });
        ASSERT_TRUE(failure.has_value()) << name;
        EXPECT_EQ(failure->error, RunError::DeviceUnavailable) << name;
        EXPECT_EQ(failure->place, FailurePlace::PrinterOpen) << name;
    }
}

TEST_F(SpoolerTest, JobRefusedOnCloseIsReportedNotThrown)
{
    const auto port = makePrinterPort("lp:brelko-named");
    printEachByte(*port, "lost\r\n");
    // The order is the point: the port was opened and written to while the scheduler ran, so the
    // failure falls on the close, when the job is handed over.
    scheduler_->stop();
    ::testing::internal::CaptureStderr();
    // The call is not wrapped in failureOf, so an exception would fail the test. The refusal has
    // to appear on standard error instead.
    port->close();
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(report.starts_with("brelko42: the print job for brelko-named was not accepted: ")) << report;
}

// The whole program, printing through the spooler: the run's one job holds exactly the bytes
// of the printouts that the in-process tests keep as golden files.
const char* const kSingleColumnScript = " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\nP\nE\n2\n";
// The values 1 and 200 typed here are the range in the name of the golden file hardcopy_1_200.txt.
const char* const kTableScript = " \nA36\n29000000\n36000\nY\nT\n1\n200\nY\n";

TEST_F(SpoolerTest, WholeProgramPrintsTheGoldenReportsThroughTheSpooler)
{
    const struct {
        const char* name;
        // An empty optional leaves the variable out of the environment altogether, which is a
        // different case from setting it to an empty string.
        std::optional<std::string> setting;
        const char* queue;
        const char* script;
        std::string expected;
    } cases[] = {
        {"single column to lp:QUEUE", std::string("lp:") + kNamedQueue, kNamedQueue, kSingleColumnScript,
         brelko::testing::readGolden("report_first_then_again.txt")},
        {"table to the default destination", std::nullopt, kDefaultQueue, kTableScript,
         brelko::testing::readGolden("hardcopy_1_200.txt")},
    };
    for (const auto& c : cases) {
        const std::size_t before = capturedSize(c.queue);
        std::vector<std::string> env;
        if (c.setting) env.push_back("BRELKO42_PRINTER=" + *c.setting);
        const char* saved = ::getenv("BRELKO42_PRINTER");
        // The value is copied because the pointer from getenv may not survive the unsetenv that
        // follows. The variable is removed so that a developer's own setting cannot reach the case
        // that needs it unset.
        const std::string savedValue = saved != nullptr ? saved : "";
        ::unsetenv("BRELKO42_PRINTER");
        const auto result = brelko::testing::runProcess({BRELKO42_BINARY}, c.script, env);
        if (saved != nullptr) ::setenv("BRELKO42_PRINTER", savedValue.c_str(), 1);
        EXPECT_EQ(result.status, 0) << c.name << result.err;
        const std::string expected = brelko::testing::withCrLf(c.expected);
        const std::string job = capturedAfter(c.queue, before, expected.size());
        // A plain comparison with the two sizes keeps a whole printout from being dumped into the
        // test log, as EXPECT_EQ would do.
        EXPECT_TRUE(job == expected) << c.name << ": the job differs from the golden printout (" << job.size()
                                     << " bytes against " << expected.size() << ")";
    }
}

TEST_F(SpoolerTest, WholeProgramEndsWithDeviceUnavailableForAnUnknownQueueOrAStoppedSpooler)
{
    const auto unknown =
        brelko::testing::runProcess({BRELKO42_BINARY}, kSingleColumnScript, {"BRELKO42_PRINTER=lp:no-such-queue"});
    EXPECT_EQ(unknown.status, 0);
    EXPECT_NE(unknown.out.find("\nDevice unavailable in module BRELKO42 at address 1B42:0734\n"), std::string::npos);
    // The unknown queue is tried first, while a running scheduler can still say that it does not
    // exist.
    scheduler_->stop();
    const auto stopped = brelko::testing::runProcess({BRELKO42_BINARY}, kSingleColumnScript,
                                                     {std::string("BRELKO42_PRINTER=lp:") + kNamedQueue});
    EXPECT_EQ(stopped.status, 0);
    EXPECT_NE(stopped.out.find("\nDevice unavailable in module BRELKO42 at address 1B42:0734\n"), std::string::npos);
}

// In a terminal, what is said on standard error at the end (here the spooler's refusal of the
// job) comes after the terminal is restored: on the normal screen, below the run's last screen.
TEST_F(SpoolerTest, RefusalAtTheEndOfATerminalRunIsOnTheNormalScreen)
{
    brelko::testing::PtyOptions options;
    options.env = {"LC_ALL=C.UTF-8", std::string("BRELKO42_PRINTER=lp:") + kNamedQueue};
    brelko::testing::PtyTerminal t({BRELKO42_BINARY}, options);
    ASSERT_TRUE(brelko::testing::typeMaterial(t));
    // The last step has no keys, so the program is left waiting at the hard copy question. That
    // gives the test time to close the queue before anything is printed.
    ASSERT_TRUE(brelko::testing::walkRoad(t, {
                                                 {"Are Values Correct", "Y\rT\r"},
                                                 {"Enter lowest value", "1\r10\r"},
                                                 {"Print hard copy", ""},
                                             }));
    // cupsreject leaves the queue in place but makes it refuse new jobs, so the destination still
    // exists and the job is what gets turned down.
    int status = 0;
    runTool({findProgram("cupsreject"), "-h", scheduler_->socketPath().string(), kNamedQueue}, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scheduler_->logs();
    t.type("Y\r");
    const auto exit = t.waitExit(30s);
    // The queue is reopened before any check of the outcome, because later tests print to the same
    // one.
    runTool({findProgram("cupsaccept"), "-h", scheduler_->socketPath().string(), kNamedQueue}, status);
    EXPECT_EQ(exit, std::optional<int>(0));
    const std::string message = std::string("brelko42: the print job for ") + kNamedQueue;
    const std::string& output = t.rawOutput();
    // This is the terminal sequence that leaves the alternate screen. The last occurrence is
    // taken, and the search for the message starts there, so text written earlier does not count.
    const std::size_t left = output.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_NE(output.find(message, left), std::string::npos) << "written after the alternate screen was left";
    EXPECT_NE(t.screenText().find(message), std::string::npos) << t.screenText();
}

}  // namespace
}  // namespace brelko

namespace brelko {
namespace {

// A socket where connections are taken (by the kernel, into the backlog) and never answered.
class SilentListener {
public:
    SilentListener()
    {
        char pattern[] = "/tmp/brelko42-silent-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        // Nothing calls accept on this socket. The kernel completes connections up to the backlog,
        // so a client connects and sends its request but gets no reply.
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 64) != 0)
            throw std::runtime_error("the silent listener could not listen");
    }
    ~SilentListener()
    {
        ::close(fd_);
        std::error_code ignored;
        // Removes the socket file together with its folder; closing the descriptor alone would
        // leave it behind.
        fs::remove_all(dir_, ignored);
    }
    // A copy would close the same descriptor and delete the same folder a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    fs::path socketPath() const { return dir_ / "cups.sock"; }

private:
    fs::path dir_;
    int fd_ = -1;
};

// A folder of its own for the home and the kept jobs of one run.
class StateFolder {
public:
    StateFolder()
    {
        char pattern[] = "/tmp/brelko42-state-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~StateFolder()
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    fs::path keptJobs() const { return dir_ / "state" / "brelko42"; }
    // The server is the path of a local socket. The limit is in seconds, as text: "1" leads to the
    // message "did not answer within 1 s".
    std::vector<std::string> env(const fs::path& server, const std::string& limit) const
    {
        return {"CUPS_SERVER=" + server.string(),
                std::string("BRELKO42_PRINTER=lp:") + kNamedQueue,
                "BRELKO42_PRINTER_TIMEOUT=" + limit,
                "HOME=" + dir_.string(),
                "XDG_STATE_HOME=" + (dir_ / "state").string(),
                "LANG=C.UTF-8",
                "LC_ALL=C.UTF-8"};
    }
    // The one job kept, or nothing.
    std::optional<fs::path> keptJob() const
    {
        std::error_code missing;
        std::optional<fs::path> found;
        // With an error code, a folder that does not exist yields an empty range and not an
        // exception, so a run that kept nothing gives an empty result.
        for (const auto& entry : fs::directory_iterator(keptJobs(), missing)) {
            // A second entry also gives an empty result, so a job kept twice fails the test just
            // as a missing one does.
            if (found) return std::nullopt;
            found = entry.path();
        }
        return found;
    }

private:
    fs::path dir_;
};

fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions(); }

// The same silence from both sides: a socket that never answers, and the real scheduler
// stopped with SIGSTOP.
enum class Silence { Listener, StoppedScheduler };

const char* nameOf(Silence silence)
{
    return silence == Silence::Listener ? "a silent listener" : "a stopped scheduler";
}

TEST_F(SpoolerTest, SpoolerThatNeverAnswersIsDeviceTimeoutAtTheLimit)
{
    for (const Silence silence : {Silence::Listener, Silence::StoppedScheduler}) {
        const SilentListener listener;
        const StateFolder state;
        const fs::path server = silence == Silence::Listener ? listener.socketPath() : scheduler_->socketPath();
        // The pause comes after the fixture has started the scheduler, so its socket exists and
        // the kernel still takes connections for the stopped process.
        if (silence == Silence::StoppedScheduler) scheduler_->pause();
        const auto started = std::chrono::steady_clock::now();
        const auto result = brelko::testing::runProcess({BRELKO42_BINARY}, kTableScript, state.env(server, "1"));
        const auto took = std::chrono::steady_clock::now() - started;
        // Resuming comes before the checks so that the scheduler is usable again whatever they
        // find. In the listener's case it was not paused and this changes nothing.
        scheduler_->resume();
        EXPECT_EQ(result.status, 0) << nameOf(silence) << "\n" << result.err;
        EXPECT_NE(result.out.find("\nDevice timeout in module BRELKO42 at address 1B42:0734\n"), std::string::npos)
            << nameOf(silence) << "\n"
            << result.out;
        // The bound is well above one second because it covers the whole run, including start and
        // calculation, and not the wait alone.
        EXPECT_LT(took, 10s) << nameOf(silence) << ": the one-second limit holds";
    }
}

// Typed through the single-column road to the review menu, where P prints the first report.
::testing::AssertionResult printTheFirstReport(brelko::testing::PtyTerminal& t)
{
    if (::testing::AssertionResult reached = brelko::testing::reachReviewMenu(t); !reached) return reached;
    t.type("P");
    // Gives the program time to act on the key before the caller interrupts it or pauses the
    // scheduler.
    t.pump(500ms);
    return ::testing::AssertionSuccess();
}

brelko::testing::PtyOptions optionsWith(const std::vector<std::string>& env)
{
    brelko::testing::PtyOptions options;
    options.env = env;
    return options;
}

TEST_F(SpoolerTest, SignalsAndTheBreakKeyEndTheWaitForASilentSpooler)
{
    const struct {
        const char* name;
        std::function<void(brelko::testing::PtyTerminal&)> interrupt;
        // A run ended by a signal reports 128 plus its number, so SIGTERM (15) gives 143 and
        // SIGHUP (1) gives 129.
        int status;  // after a key at the closing prompt for a break
    } cases[] = {
        {"SIGTERM", [](brelko::testing::PtyTerminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP", [](brelko::testing::PtyTerminal& t) { t.signal(SIGHUP); }, 128 + SIGHUP},
        {"Ctrl-C", [](brelko::testing::PtyTerminal& t) { t.type("\x03"); }, 0},
    };
    for (const auto& row : cases) {
        const SilentListener listener;
        const StateFolder state;
        // The limit of 60 s is far beyond the 5 s allowed below, so an end in time must come from
        // the interruption and not from the limit.
        brelko::testing::PtyTerminal t({BRELKO42_BINARY}, optionsWith(state.env(listener.socketPath(), "60")));
        ASSERT_TRUE(printTheFirstReport(t)) << row.name;
        const auto started = std::chrono::steady_clock::now();
        row.interrupt(t);
        // Status 0 marks the Ctrl-C row. The break leads to a closing prompt that waits for a key,
        // while the signals end the run without one.
        if (row.status == 0) {
            ASSERT_TRUE(t.waitFor("Hit any key to return to system", 5s)) << row.name << "\n" << t.screenText();
            EXPECT_NE(t.screenText().find("*Break*"), std::string::npos) << row.name << "\n" << t.screenText();
            t.pump(200ms);
            t.type("k");
        }
        EXPECT_EQ(t.waitExit(5s), std::optional<int>(row.status)) << row.name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << row.name;
        // The run must hand the terminal back with the settings it found, also when it is
        // interrupted in the middle of a wait.
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << row.name;
    }
}

// The first printing of the single-column road: the heading and one case.
std::string firstPrinting()
{
    const std::string golden = brelko::testing::readGolden("report_first_then_again.txt");
    std::size_t end = 0;
    // Each pass moves end just behind the next newline, so after 15 passes it is the length of the
    // first 15 lines, including the last line's newline.
    for (int line = 0; line < 15; ++line) end = golden.find('\n', end) + 1;
    return brelko::testing::withCrLf(golden.substr(0, end));
}

TEST_F(SpoolerTest, JobTheSpoolerDoesNotTakeIsKeptAndTheMessageSaysWhere)
{
    const struct {
        const char* name;
        bool signalled;  // SIGTERM while the job waits for the stopped scheduler
        const char* reason;
        int status;
    } cases[] = {
        {"silent until the limit", false, "did not answer within 1 s", 0},
        {"SIGTERM meanwhile", true, "the run was ended by a signal", 128 + SIGTERM},
    };
    for (const auto& row : cases) {
        const StateFolder state;
        // The signalled case gets a limit of 60 s so that SIGTERM arrives first; the other gets 1
        // s so that the limit itself ends the wait.
        brelko::testing::PtyTerminal t({BRELKO42_BINARY},
                                       optionsWith(state.env(scheduler_->socketPath(), row.signalled ? "60" : "1")));
        ASSERT_TRUE(printTheFirstReport(t)) << row.name;
        // The destination was found at the first printed byte; the job goes at the end.
        scheduler_->pause();
        t.type("E2\r");
        if (row.signalled) {
            // The pause lets the program begin handing over the job, so that the signal interrupts
            // that wait and not the menu.
            t.pump(500ms);
            t.signal(SIGTERM);
        }
        const auto exit = t.waitExit(10s);
        // This must precede the ASSERT lines: they return from the test on failure and would leave
        // the shared scheduler stopped for the tests after it.
        scheduler_->resume();
        EXPECT_EQ(exit, std::optional<int>(row.status)) << row.name;
        const auto kept = state.keptJob();
        ASSERT_TRUE(kept.has_value()) << row.name << "\n" << t.rawOutput();
        EXPECT_EQ(contentsOf(*kept), firstPrinting()) << row.name;
        // The kept report is private to its user: mode 0600 for the file and 0700 for the folder.
        EXPECT_EQ(permissionsOf(*kept), fs::perms::owner_read | fs::perms::owner_write) << row.name;
        EXPECT_EQ(permissionsOf(state.keptJobs()), fs::perms::owner_all) << row.name;
        const std::string message = std::string("brelko42: the print job for ") + kNamedQueue + " was not accepted: ";
        const std::string& output = t.rawOutput();
        // If the run did not leave the alternate screen, rfind gives npos, the search from there
        // finds nothing, and the assertion below reports it.
        const std::size_t said = output.find(message, output.rfind("\x1b[?1049l"));
        ASSERT_NE(said, std::string::npos) << row.name << ": after the terminal was restored\n" << output;
        // Cut at the newline, so the reason and the path of the kept file have to stand in the
        // same line as the message.
        const std::string line = output.substr(said, output.find('\n', said) - said);
        EXPECT_NE(line.find(row.reason), std::string::npos) << row.name << ": " << line;
        EXPECT_NE(line.find("kept in " + kept->string()), std::string::npos) << row.name << ": " << line;
    }
}

}  // namespace
}  // namespace brelko
