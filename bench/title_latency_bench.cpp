// The time from the program's start to its title on the terminal: the real binary in an
// 80 × 25 pseudo-terminal, this side answering the graphics query at once as three kinds of
// terminal would, the clock stopped when the last text of the title has arrived after the
// picture. The binary is the brelko42 beside this program's folder, or $BRELKO42_BINARY.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct TerminalKind {
    const char* deviceAttributes;  // the answer to ESC [ c
    const char* cellSize;          // the answer to ESC [ 16 t, or empty
    const char* kitty;             // the answer to the kitty query, or empty
    // The title has arrived with `last` after `after`. Over a sixel picture the texts are
    // written again; a kitty picture comes after the texts and ends with the cursor restored.
    const char* after;
    const char* last;
};

// The last word but one of the last text: the blanks between its words are picture cells.
const TerminalKind kQuadrants{"\x1b[?1;2c", "", "", "", "Quennard,"};
const TerminalKind kSixel{"\x1b[?62;4;22c", "\x1b[6;20;10t", "", "\x1b[?80l", "Quennard,"};
const TerminalKind kKitty{"\x1b[?62;c", "", "\x1b_Gi=31;OK\x1b\\", "m=0;",
                          "\x1b"
                          "8"};

std::string binaryPath()
{
    if (const char* path = std::getenv("BRELKO42_BINARY")) return path;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brelko42").string();
}

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) throw std::runtime_error("write to the pseudo-terminal failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Starts the program and returns the seconds until its title has arrived.
double secondsToTitle(const std::string& binary, const TerminalKind& kind)
{
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        if (::login_tty(slave) != 0) ::_exit(126);
        ::setenv("TERM", "xterm-256color", 1);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(slave);
    std::string output;
    bool answered = false;
    double seconds = -1;
    while (seconds < 0) {
        pollfd pty{master, POLLIN, 0};
        if (::poll(&pty, 1, 5000) <= 0) break;
        char buffer[65536];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
        if (!answered && output.find("\x1b[c") != std::string::npos) {
            writeAll(master, std::string(kind.kitty) + kind.cellSize + kind.deviceAttributes);
            answered = true;
        }
        const std::size_t picture = output.find(kind.after);
        if (picture != std::string::npos && output.find(kind.last, picture) != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(master);
    if (seconds < 0) throw std::runtime_error("the title did not arrive");
    return seconds;
}

void BM_TitleOnTheTerminal(benchmark::State& state, const TerminalKind& kind)
{
    const std::string binary = binaryPath();
    for (auto _ : state) state.SetIterationTime(secondsToTitle(binary, kind));
}
BENCHMARK_CAPTURE(BM_TitleOnTheTerminal, quadrants, kQuadrants)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitleOnTheTerminal, sixel, kSixel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitleOnTheTerminal, kitty, kKitty)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
