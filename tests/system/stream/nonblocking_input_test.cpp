// Standard input left non-blocking by whoever started the program (a shell after another
// program, a parent that shares its pipe): a read that finds nothing yet is not the end of the
// input, in stream mode from a pipe and in the line-by-line mode on a terminal; and a signal
// that ends the run still ends it at once while nothing comes, blocking or not.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_environment.hpp"
#include "support/pty_terminal.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string> kTableRoad = {"", "A36", "29000", "36", "Y", "T", "1", "20", "N", "2"};

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

struct Ended {
    int status = -1;
    std::string out, err;
};

struct Started {
    pid_t pid = -1;
    int feed = -1;  // the writing end of standard input
};

// The program reading from a pipe (non-blocking or not) that the test holds open, its output
// to files of `name`.
Started startOnPipe(const std::string& name, bool nonBlocking)
{
    int feed[2];
    if (::pipe2(feed, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (nonBlocking) ::fcntl(feed[0], F_SETFL, ::fcntl(feed[0], F_GETFL) | O_NONBLOCK);
    const std::string outPath = ::testing::TempDir() + name + ".out";
    const std::string errPath = ::testing::TempDir() + name + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv{BRELKO42_BINARY};
    std::vector<std::string> environment =
        testing::childEnvironment("xterm-256color", {"BRELKO42_PRINTER=" + ::testing::TempDir() + name + "_paper"});
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(feed[0]);
    if (spawned != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(spawned));
    return {pid, feed[1]};
}

// The exit status, or 128 + the signal; -1 when the program was still running after `limit`.
int waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Before each line a pause in which the program finds nothing to read (the first one longer
// than the half second the program took to give up).
std::chrono::milliseconds pauseBefore(std::size_t line) { return line == 0 ? 600ms : 100ms; }

// The table road written a line at a time into a pipe whose reading end is non-blocking.
Ended runFromSlowNonBlockingPipe()
{
    // A program that ended early must fail the test, not end it.
    std::signal(SIGPIPE, SIG_IGN);
    const Started started = startOnPipe("nonblocking_input", true);
    for (std::size_t i = 0; i < kTableRoad.size(); ++i) {
        std::this_thread::sleep_for(pauseBefore(i));
        const std::string bytes = kTableRoad[i] + "\n";
        if (::write(started.feed, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
    }
    ::close(started.feed);
    Ended ended;
    ended.status = waitFor(started.pid, 20s);
    ended.out = testing::readFile(::testing::TempDir() + "nonblocking_input.out");
    ended.err = testing::readFile(::testing::TempDir() + "nonblocking_input.err");
    return ended;
}

TEST(NonBlockingInput, StreamModeWaitsForTheNextLine)
{
    const Ended ended = runFromSlowNonBlockingPipe();
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_NE(ended.out.find("\n                                  End\n"), std::string::npos) << ended.out;
}

// The terminal's description is made non-blocking by a small program that then starts the
// program in its place, as a shell would leave it after another program.
TEST(NonBlockingInput, LineByLineModeWaitsForTheNextLine)
{
    testing::PtyOptions options;
    options.term = "dumb";
    options.env = {"BRELKO42_PRINTER=" + ::testing::TempDir() + "nonblocking_line_paper"};
    testing::PtyTerminal t({"/usr/bin/perl", "-MFcntl", "-e",
                            "fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK) or die; exec @ARGV",
                            BRELKO42_BINARY},
                           options);
    ASSERT_TRUE(t.waitFor("Written by Quennard, PE", 10s)) << t.rawOutput();
    for (std::size_t i = 0; i < kTableRoad.size(); ++i) {
        t.pump(pauseBefore(i));
        ASSERT_EQ(t.waitExit(0ms), std::nullopt) << "ended before \"" << kTableRoad[i] << "\"\n" << t.rawOutput();
        t.type(kTableRoad[i] + "\r");
    }
    EXPECT_EQ(t.waitExit(10s), std::optional<int>(0)) << t.rawOutput();
    EXPECT_EQ(t.rawOutput().find("input ended"), std::string::npos) << t.rawOutput();
}

// Nothing comes at the first wait: the signal ends the run within a moment, by the signal.
TEST(NonBlockingInput, ASignalWhileNothingComesEndsTheRunAtOnce)
{
    for (const bool nonBlocking : {false, true}) {
        for (const int signo : {SIGTERM, SIGHUP}) {
            const std::string name =
                std::string(nonBlocking ? "non-blocking" : "blocking") + ", signal " + std::to_string(signo);
            const Started started = startOnPipe("idle_input", nonBlocking);
            std::this_thread::sleep_for(300ms);
            ASSERT_EQ(::waitpid(started.pid, nullptr, WNOHANG), 0) << name << ": still waiting for its input";
            const auto sent = std::chrono::steady_clock::now();
            ::kill(started.pid, signo);
            EXPECT_EQ(waitFor(started.pid, 2s), 128 + signo) << name;
            EXPECT_LT(std::chrono::steady_clock::now() - sent, 500ms) << name;
            ::close(started.feed);
        }
    }
}

}  // namespace
}  // namespace brelko
