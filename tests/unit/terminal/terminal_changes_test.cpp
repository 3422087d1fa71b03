// The one list of terminal changes: a crash sends the same undoing bytes, in the same order
// (the latest change first), as the restore at the end. Each row runs in a child process whose
// standard output is a pipe, so the bytes are read back whole; its standard input is /dev/null,
// so the modes put back touch no terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/process/signals.hpp"
#include "platform/terminal/terminal_changes.hpp"

namespace brelko {
namespace {

struct Step {
    enum class Kind { Made, Undone } kind;
    TerminalChange change;
    const char* bytes;  // the undoing bytes of a change made
};

Step made(TerminalChange change, const char* bytes) { return {Step::Kind::Made, change, bytes}; }
Step undone(TerminalChange change) { return {Step::Kind::Undone, change, ""}; }

enum class Ending { Restore, Crash };

// What the child writes: the bytes of each undo made on the way, then "|", then the restore's
// or the crash's bytes (the screen left by its bytes at the restore too, as a crash leaves it).
std::string bytesOfChild(const std::vector<Step>& steps, Ending ending)
{
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        installRunSignals();
        const termios modes{};
        TerminalChanges changes(&modes, -1, -1);
        std::string screenBytes;
        for (const Step& step : steps) {
            if (step.kind == Step::Kind::Made) {
                changes.made(step.change, step.bytes);
                if (step.change == TerminalChange::Screen) screenBytes = step.bytes;
            } else {
                changes.undo(step.change);
            }
        }
        ::write(STDOUT_FILENO, "|", 1);
        if (ending == Ending::Crash) std::raise(SIGSEGV);
        changes.restore([&] { ::write(STDOUT_FILENO, screenBytes.data(), screenBytes.size()); });
        ::_exit(0);
    }
    ::close(out[1]);
    std::string bytes;
    char buffer[256];
    pollfd input{out[0], POLLIN, 0};
    while (::poll(&input, 1, 5000) > 0) {
        const ssize_t count = ::read(out[0], buffer, sizeof buffer);
        if (count <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool endedAsExpected = ending == Ending::Crash ? WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV
                                                         : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return endedAsExpected ? bytes : bytes + " (the child did not end as expected)";
}

TEST(TerminalChanges, ACrashUndoesWhatTheRestoreWouldLatestFirst)
{
    using enum TerminalChange;
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::string bytes;  // the undo on the way, "|", then the undo at the end
    } cases[] = {
        {"nothing changed", {}, "|"},
        {"the screen alone", {made(Screen, "S")}, "|S"},
        {"three changes", {made(Screen, "S"), made(AltAsEscape, "A"), made(CursorShape, "C")}, "|CAS"},
        {"a change made again keeps its place, with its new bytes",
         {made(Screen, "S"), made(CursorShape, "c"), made(Image, "I"), made(CursorShape, "C")},
         "|ICS"},
        {"a change undone on the way is not undone again",
         {made(Screen, "S"), made(Image, "I"), made(AltAsEscape, "A"), undone(Image)},
         "I|AS"},
    };
    for (const auto& c : cases) {
        const std::string& expected = c.bytes;
        EXPECT_EQ(bytesOfChild(c.steps, Ending::Restore), expected) << c.name << ": the restore at the end";
        EXPECT_EQ(bytesOfChild(c.steps, Ending::Crash), expected) << c.name << ": a crash";
    }
}

}  // namespace
}  // namespace brelko
