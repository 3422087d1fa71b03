// Xvfb chooses its own display number (-displayfd) so that tests running at once never meet;
// every wait here has a limit.
#include "support/x_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/child_environment.hpp"
#include "support/process_run.hpp"
#include "support/test_files.hpp"

namespace brelko::testing {

namespace {

using namespace std::chrono_literals;

constexpr auto kServerStartLimit = 10s;
constexpr auto kGroupEndLimit = 2s;

// What terminals set for the programs in them; a test started from inside one of them must
// not pass it on to another.
const std::vector<std::string> kTerminalVariables{"KITTY_WINDOW_ID",
                                                  "KITTY_PID",
                                                  "KITTY_PUBLIC_KEY",
                                                  "KITTY_INSTALLATION_DIR",
                                                  "VTE_VERSION",
                                                  "WINDOWID",
                                                  "COLORTERM",
                                                  "TERM_PROGRAM",
                                                  "TERM_PROGRAM_VERSION",
                                                  "XTERM_VERSION",
                                                  "XTERM_SHELL",
                                                  "XTERM_LOCALE",
                                                  "MLTERM",
                                                  "KONSOLE_VERSION",
                                                  "WEZTERM_EXECUTABLE",
                                                  "WEZTERM_PANE",
                                                  "ALACRITTY_WINDOW_ID",
                                                  "SCREENDIR",
                                                  "DISPLAY",
                                                  "XAUTHORITY"};

// The pointers borrow from the strings, which must outlive the result and stay unchanged. The null
// at the end is the terminator posix_spawn expects of both lists.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The display number Xvfb writes to the descriptor it was given, ended by a newline.
std::string readDisplayNumber(int fd)
{
    // Read byte by byte up to the newline, so "99\n" gives "99". A timeout, an early end of file
    // or a read error gives the empty text, which the caller takes as a failed start.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kServerStartLimit;
    while (number.empty() || number.back() != '\n') {
        // Rounded up, so that a remaining 0.4 ms is still waited for as 1 ms instead of counting
        // as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd input{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&input, 1, static_cast<int>(left.count())) <= 0) return {};
        char c = 0;
        if (::read(fd, &c, 1) != 1) return {};
        number += c;
    }
    number.pop_back();
    return number;
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                     const std::string& log, int passedAsFd3)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must follow the opening of descriptor 1, since it makes stderr a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The copy made by dup2 does not inherit close-on-exec, so a pipe opened with O_CLOEXEC
    // reaches the child as descriptor 3.
    if (passedAsFd3 >= 0) posix_spawn_file_actions_adddup2(&actions, passedAsFd3, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The new session makes the child the leader of a group whose id is its own pid; the
    // destructor's kill(-pid_) depends on that.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = env;
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(environment);
    const int spawned = ::posix_spawn(&pid_, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number, so errno is not consulted.
    if (spawned != 0) throw std::runtime_error(argv[0] + ": " + std::strerror(spawned));
}

// Asks the group to end, then polls with running(), which also reaps the leader. The wait stops as
// soon as the leader is gone or after 2 s.
BackgroundProcess::~BackgroundProcess()
{
    if (reaped_) return;
    ::kill(-pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kGroupEndLimit;
    while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    // What is left of the group (a terminal's child that ignored SIGTERM) goes too.
    ::kill(-pid_, SIGKILL);
    // SIGKILL cannot be ignored, so this blocking wait comes to an end.
    if (!reaped_) ::waitpid(pid_, nullptr, 0);
}

// A child can be waited for only once, so reaped_ remembers that it was collected here. Later
// calls and the destructor then leave the pid alone.
bool BackgroundProcess::running()
{
    if (reaped_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

// A missing program or a server that does not answer is told through error_, so that a test can
// check it; a pipe or spawn failure throws.
XDisplay::XDisplay(const std::string& folder)
{
    const std::string server = "/usr/bin/Xvfb";
    if (!executable(server)) {
        error_ = "Xvfb is not installed (scripts/setup.sh's test packages install xvfb)";
        return;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string log = folder + "/xvfb.log";
    server_.emplace(std::vector<std::string>{server, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
                                             "tcp", "-noreset"},
                    childEnvironment("dumb", {}), log, pipeFds[1]);
    ::close(pipeFds[1]);
    // The parent's write end is closed by now, so a server that dies early gives end of file at
    // once and not after 10 s.
    const std::string number = readDisplayNumber(pipeFds[0]);
    ::close(pipeFds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start within 10 s: " + readFile(log);
        server_.reset();
        return;
    }
    display_ = ":" + number;
    // At this point the server keeps running and display_ is set, even if error_ reports a missing
    // tool.
    if (!executable("/usr/bin/xdotool") || !executable("/usr/bin/import"))
        error_ = "xdotool or ImageMagick's import is not installed (scripts/setup.sh's test packages install them)";
}

XDisplay::~XDisplay() = default;

std::vector<std::string> XDisplay::environment(const std::vector<std::string>& chosen) const
{
    std::vector<std::string> settings = kTerminalVariables;
    settings.push_back("DISPLAY=" + display_);
    settings.insert(settings.end(), chosen.begin(), chosen.end());
    return childEnvironment("dumb", settings);
}

// Throws only when the status is not 0 and something was written to stderr; a silent failure
// returns the output as it is.
std::string XDisplay::xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProcessResult result = runProcess(argv, "", {"DISPLAY=" + display_});
    if (result.status != 0 && !result.err.empty()) throw std::runtime_error("xdotool: " + result.err);
    return result.out;
}

// Calls runProcess directly, because a search without a match is expected while the window is
// still opening and must not throw. The limit is checked between searches, so a limit of zero
// searches not even once.
std::optional<std::string> XDisplay::findWindow(const std::string& title, std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // xdotool reads the name as a regular expression; the anchors keep a longer title from
        // matching, and special characters in the title act as a pattern.
        const ProcessResult found =
            runProcess({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, "",
                       {"DISPLAY=" + display_});
        // Several matches come one id to a line; the first is taken.
        if (found.status == 0 && !found.out.empty()) return found.out.substr(0, found.out.find('\n'));
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

void XDisplay::focus(const std::string& window) const
{
    xdotool({"windowfocus", window});
    xdotool({"mousemove", "--window", window, "20", "20"});
}

WindowGeometry XDisplay::geometry(const std::string& window) const
{
    const std::string shell = xdotool({"getwindowgeometry", "--shell", window});
    // The --shell output has lines such as WIDTH=640; stoi stops at the line end. A name that is
    // absent gives 0.
    const auto value = [&](const std::string& name) {
        const std::size_t at = shell.find(name + "=");
        return at == std::string::npos ? 0 : std::stoi(shell.substr(at + name.size() + 1));
    };
    return {value("WIDTH"), value("HEIGHT")};
}

void XDisplay::keys(const std::vector<std::string>& names) const
{
    std::vector<std::string> arguments{"key", "--delay", "40"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    xdotool(arguments);
}

void XDisplay::type(const std::string& text) const { xdotool({"type", "--delay", "40", text}); }

RgbPicture XDisplay::screenshot(const std::string& window, const std::string& path) const
{
    const ProcessResult taken =
        runProcess({"/usr/bin/import", "-display", display_, "-window", window, "png:" + path}, "");
    // A failed capture is returned as a picture with its error set, not thrown.
    if (taken.status != 0) {
        RgbPicture failed;
        failed.error = "import: " + taken.err;
        return failed;
    }
    return decodePng(readFile(path));
}

}  // namespace brelko::testing
