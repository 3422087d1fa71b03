// The real binary in stream mode with standard streams that fight back: a transcript that
// cannot be written (a full device, a pipe nobody reads, a file size limit), standard
// descriptors closed at the start, and a line that never ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/child_environment.hpp"
#include "support/process_run.hpp"
#include "support/scripted_console.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using namespace std::chrono_literals;
using testing::readFile;

const std::string kTableRoad = "\nA36\n29000000\n36000\nY\nT\n1\n200\nY\n";
const std::string kSingleRoadCutShort = " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\n";

std::string tempPath(const std::string& name)
{
    const std::string path = ::testing::TempDir() + "stream_streams_" + name;
    std::remove(path.c_str());
    return path;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// What standard output (or another standard descriptor) is for a run.
enum class Stream { Default, Closed, FullDevice, PipeWithoutReader, Given };

struct Launch {
    std::vector<std::string> argv{BRELKO42_BINARY};
    std::vector<std::string> env;
    std::string inputPath;  // standard input; /dev/null when empty
    Stream out = Stream::Default;
    Stream err = Stream::Default;
    int givenOut = -1;  // standard output for Stream::Given
};

struct Ended {
    int status = -1;  // exit status, or 128 + signal; -1 when it had to be killed
    std::string out;  // what standard output received, when it went to a file
    std::string err;
};

pid_t spawn(Launch launch, const std::string& outPath, const std::string& errPath, int stdinFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, launch.inputPath.empty() ? "/dev/null" : launch.inputPath.c_str(),
                                         O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    const auto setUp = [&](int fd, Stream stream, const std::string& path) {
        switch (stream) {
        case Stream::Default:
            posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case Stream::Closed: posix_spawn_file_actions_addclose(&actions, fd); break;
        case Stream::FullDevice: posix_spawn_file_actions_addopen(&actions, fd, "/dev/full", O_WRONLY, 0); break;
        case Stream::PipeWithoutReader:
            if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
            ::close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], fd);
            break;
        case Stream::Given: posix_spawn_file_actions_adddup2(&actions, launch.givenOut, fd); break;
        }
    };
    setUp(1, launch.out, outPath);
    setUp(2, launch.err, errPath);
    std::vector<std::string> environment = testing::childEnvironment("xterm-256color", launch.env);
    std::vector<char*> argp = pointers(launch.argv);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    if (spawned != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(spawned));
    return pid;
}

// Waits for the child at most `limit`; a child still running then is killed (status -1).
int waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

Ended run(const std::string& name, Launch launch, const std::string& input)
{
    launch.inputPath = tempPath(name + ".in");
    std::ofstream(launch.inputPath, std::ios::binary) << input;
    const std::string outPath = tempPath(name + ".out");
    const std::string errPath = tempPath(name + ".err");
    const pid_t pid = spawn(launch, outPath, errPath);
    Ended ended;
    ended.status = waitFor(pid, 30s);
    ended.out = readFile(outPath);
    ended.err = readFile(errPath);
    return ended;
}

TEST(StreamStreams, TranscriptThatCannotBeWrittenEndsTheRun)
{
    struct Case {
        const char* name;
        Stream out;
        std::vector<std::string> limit;  // a command put in front of the program
        const char* reason;
    };
    const Case cases[] = {
        {"full device", Stream::FullDevice, {}, "No space left on device"},
        {"pipe without reader", Stream::PipeWithoutReader, {}, "Broken pipe"},
        {"file over the size limit", Stream::Default, {"/usr/bin/prlimit", "--fsize=8192"}, "File too large"},
    };
    for (const Case& c : cases) {
        const std::string paper = tempPath("paper");
        Launch launch;
        launch.out = c.out;
        launch.argv.insert(launch.argv.begin(), c.limit.begin(), c.limit.end());
        launch.env = {"BRELKO42_PRINTER=" + paper};
        const Ended ended = run("unwritable", launch, kTableRoad);
        EXPECT_EQ(ended.status, 1) << c.name;
        EXPECT_EQ(ended.err, std::string("brelko42: cannot write the transcript: ") + c.reason + "\n") << c.name;
    }
}

// Reads the pipe until `text` has come; false at its end or after `limit`.
bool readUntil(int fd, const std::string& text, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string got;
    while (got.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// The reader of the transcript leaves at the last question (the hard copy's); the printer then fails, and the
// report that only the transcript would have shown comes on standard error.
TEST(StreamStreams, ReportTheTranscriptLostComesOnStandardError)
{
    std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        const char* printer;
        const char* ending;
    };
    const Case cases[] = {
        {"printer failing", "/dev/full", "; the run ended with: Out of paper in module BRELKO42 at address 1B42:"},
        {"printer working", "", ""},
    };
    for (const Case& c : cases) {
        int in[2], out[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        Launch launch;
        launch.out = Stream::Given;
        launch.givenOut = out[1];
        const std::string paper = *c.printer != 0 ? std::string(c.printer) : tempPath("left_paper");
        launch.env = {"BRELKO42_PRINTER=" + paper};
        const std::string errPath = tempPath("left.err");
        const pid_t pid = spawn(launch, "", errPath, in[0]);
        ::close(in[0]);
        ::close(out[1]);
        const std::string untilQuestion = kTableRoad.substr(0, kTableRoad.size() - 2);
        ASSERT_EQ(::write(in[1], untilQuestion.data(), untilQuestion.size()),
                  static_cast<ssize_t>(untilQuestion.size()));
        // Row 170 of the table has scrolled off the top by the time the question is asked.
        const bool asked = readUntil(out[0], "\n          170 ", 20s);
        ::close(out[0]);
        ASSERT_EQ(::write(in[1], "Y\n", 2), 2);
        ::close(in[1]);
        const int status = waitFor(pid, 30s);
        const std::string err = readFile(errPath);
        EXPECT_TRUE(asked) << c.name;
        EXPECT_EQ(status, 1) << c.name;
        const std::string expected = std::string("brelko42: cannot write the transcript: Broken pipe") + c.ending;
        EXPECT_EQ(err.substr(0, expected.size()), expected) << c.name;
        // One line: after the report's place of failure (four hex digits), the line's end.
        EXPECT_EQ(err.size(), expected.size() + (*c.ending != 0 ? 4 : 0) + 1) << c.name << "\n" << err;
        EXPECT_TRUE(!err.empty() && err.back() == '\n') << c.name;
        if (*c.printer == 0) {
            EXPECT_EQ(testing::withUnixLineEnds(readFile(paper)), testing::readGolden("hardcopy_1_200.txt"))
                << c.name << ": the printer was closed with the whole hard copy";
        }
    }
}

TEST(StreamStreams, ClosedStandardDescriptorsNeverBecomeThePrinter)
{
    struct Case {
        const char* name;
        Stream out, err;
        const std::string& script;
        int status;
    };
    const Case cases[] = {
        {"standard output closed", Stream::Closed, Stream::Default, kTableRoad, 0},
        {"standard error closed", Stream::Default, Stream::Closed, kSingleRoadCutShort, 1},
        {"both closed", Stream::Closed, Stream::Closed, kSingleRoadCutShort, 1},
    };
    for (const Case& c : cases) {
        const std::string referencePaper = tempPath("reference_paper");
        Launch reference;
        reference.env = {"BRELKO42_PRINTER=" + referencePaper};
        ASSERT_EQ(run("reference", reference, c.script).status, c.status) << c.name;

        const std::string paper = tempPath("closed_paper");
        Launch launch;
        launch.out = c.out;
        launch.err = c.err;
        launch.env = {"BRELKO42_PRINTER=" + paper};
        EXPECT_EQ(run("closed", launch, c.script).status, c.status) << c.name;
        const std::string printed = readFile(paper);
        EXPECT_FALSE(printed.empty()) << c.name;
        EXPECT_EQ(printed, readFile(referencePaper)) << c.name << ": the printer got only the printout";
    }
}

// A standard descriptor closed at the start is open on /dev/null while the run goes on, so
// nothing the program opens later can take its number.
TEST(StreamStreams, ClosedStandardDescriptorsAreOpenOnDevNull)
{
    std::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* name;
        Stream out, err;
        int fd;
    } cases[] = {{"standard output", Stream::Closed, Stream::Default, 1},
                 {"standard error", Stream::Default, Stream::Closed, 2}};
    for (const auto& c : cases) {
        int in[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        Launch launch;
        launch.out = c.out;
        launch.err = c.err;
        launch.env = {"BRELKO42_PRINTER=" + tempPath("devnull_paper")};
        const pid_t pid = spawn(launch, tempPath("devnull.out"), tempPath("devnull.err"), in[0]);
        ::close(in[0]);
        // Until the program has reopened it, the number is closed; the run waits for input meanwhile.
        const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(c.fd);
        std::string opened;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (opened != "/dev/null" && std::chrono::steady_clock::now() < deadline) {
            char target[256] = {};
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
            opened.assign(target, length > 0 ? static_cast<std::size_t>(length) : 0);
            if (opened != "/dev/null") std::this_thread::sleep_for(20ms);
        }
        ::kill(pid, SIGTERM);
        EXPECT_EQ(waitFor(pid, 5s), 128 + SIGTERM) << c.name;
        ::close(in[1]);
        EXPECT_EQ(opened, "/dev/null") << c.name;
    }
}

// A field of /proc/PID/FILE ("rchar:", "VmHWM:"), as a number; -1 when it is not there.
long procField(pid_t pid, const char* file, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string name;
    long value = -1;
    while (in >> name) {
        if (name == field && in >> value) return value;
    }
    return -1;
}

// Waits until the child has read `bytes` from its input; false when that takes over `limit`.
bool readAtLeast(pid_t pid, long bytes, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (procField(pid, "io", "rchar:") < bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(StreamStreams, EndlessLineKeepsMemoryFlatAndTerminationEndsIt)
{
    constexpr long kMegabyte = 1 << 20;
    // A pipe nobody reads any more must not end this test process.
    std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        char fill;  // the byte the line is made of; 0 reads /dev/zero
    };
    for (const Case& c : {Case{"NUL bytes of /dev/zero", 0}, Case{"one letter from a pipe", 'x'}}) {
        Launch launch;
        launch.env = {"BRELKO42_PRINTER=" + tempPath("endless_paper")};
        launch.inputPath = "/dev/zero";
        int feed[2] = {-1, -1};
        std::atomic<bool> stop{false};
        std::thread writer;
        if (c.fill != 0) {
            ASSERT_EQ(::pipe2(feed, O_CLOEXEC), 0);
            writer = std::thread([&, fd = feed[1]] {
                const std::string block(65536, c.fill);
                while (!stop && ::write(fd, block.data(), block.size()) > 0) {
                }
            });
        }
        const pid_t pid = spawn(launch, tempPath("endless.out"), tempPath("endless.err"), feed[0]);
        if (feed[0] >= 0) ::close(feed[0]);
        // A run that kept even one byte in 64 of the line would grow by a megabyte over the
        // 64 MB read; the deadlines are loose, for a loaded machine reads slowly.
        const bool started = readAtLeast(pid, kMegabyte, 20s);
        const long startPeak = procField(pid, "status", "VmHWM:");
        const bool readMuch = started && readAtLeast(pid, 64 * kMegabyte, 90s);
        const long peak = procField(pid, "status", "VmHWM:");
        ::kill(pid, SIGTERM);
        const int status = waitFor(pid, 20s);
        stop = true;
        if (writer.joinable()) {
            writer.join();  // the program is gone, so its write fails
            ::close(feed[1]);
        }
        EXPECT_TRUE(readMuch) << c.name << ": 64 MB of one line were read within 90 s";
        EXPECT_LT(peak - startPeak, 1024) << c.name << ": peak memory grew by " << peak - startPeak << " kB";
        EXPECT_EQ(status, 128 + SIGTERM) << c.name << ": SIGTERM ends the run while the line is read";
    }
}

// A line longer than the line editor holds gives the transcript of the part it takes.
TEST(StreamStreams, LongLineActsAsThePartTheLineEditorTakes)
{
    constexpr std::size_t kLong = 1 << 20;
    std::string twoByteLetters;
    for (std::size_t i = 0; i < kLong / 2; ++i) twoByteLetters += "\xc3\xa9";
    std::string c1Controls = "A";
    for (std::size_t i = 0; i < kLong / 2; ++i) c1Controls += "\xc2\x85";
    struct Case {
        const char* name;
        std::string line, same;
    };
    const Case cases[] = {
        {"letters", std::string(10 * kLong, 'x'), std::string(300, 'x')},
        {"letters, then Ctrl-C", std::string(kLong, 'x') + "\x03", std::string(300, 'x') + "\x03"},
        {"letters, then CR", std::string(kLong, 'x') + "\r", std::string(300, 'x')},
        {"two-byte letters", twoByteLetters, twoByteLetters.substr(0, 600)},
        {"control bytes inside", "A" + std::string(kLong, '\x01') + "36", "A36"},
        {"C1 controls inside", c1Controls + "36", "A36"},
    };
    const std::string rest = "\n29000000\n36000\nY\n";
    for (const Case& c : cases) {
        const auto longRun = testing::runProcess({BRELKO42_BINARY}, " \n" + c.line + rest);
        const auto shortRun = testing::runProcess({BRELKO42_BINARY}, " \n" + c.same + rest);
        EXPECT_EQ(longRun.status, shortRun.status) << c.name;
        EXPECT_EQ(longRun.err, shortRun.err) << c.name;
        EXPECT_TRUE(longRun.out == shortRun.out) << c.name;
        EXPECT_GT(shortRun.out.size(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace brelko
