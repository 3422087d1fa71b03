// Standard input left non-blocking by whoever started the program (a shell after another
// program, a parent that shares its pipe): a read that finds nothing yet is not the end of the
// input, in stream mode from a pipe and in the line-by-line mode on a terminal.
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

// Before each line a pause in which the program finds nothing to read (the first one longer
// than the half second the program took to give up).
std::chrono::milliseconds pauseBefore(std::size_t line) { return line == 0 ? 600ms : 100ms; }

// The table road written a line at a time into a pipe whose reading end is non-blocking.
Ended runFromSlowNonBlockingPipe()
{
    // A program that ended early must fail the test, not end it.
    std::signal(SIGPIPE, SIG_IGN);
    int feed[2];
    if (::pipe2(feed, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ::fcntl(feed[0], F_SETFL, ::fcntl(feed[0], F_GETFL) | O_NONBLOCK);
    const std::string outPath = ::testing::TempDir() + "nonblocking_input.out";
    const std::string errPath = ::testing::TempDir() + "nonblocking_input.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv{BRELKO42_BINARY};
    std::vector<std::string> environment =
        testing::childEnvironment("xterm-256color", {"BRELKO42_PRINTER=" + ::testing::TempDir() + "nonblocking_paper"});
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(feed[0]);
    if (spawned != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(spawned));
    for (std::size_t i = 0; i < kTableRoad.size(); ++i) {
        std::this_thread::sleep_for(pauseBefore(i));
        const std::string bytes = kTableRoad[i] + "\n";
        if (::write(feed[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
    }
    ::close(feed[1]);
    Ended ended;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return ended;
        }
        std::this_thread::sleep_for(10ms);
    }
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ended.out = testing::readFile(outPath);
    ended.err = testing::readFile(errPath);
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

}  // namespace
}  // namespace brelko
