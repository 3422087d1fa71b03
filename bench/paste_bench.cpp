// Keys at the material name prompt of the real binary in an 80 × 25 pseudo-terminal: 50 KB
// pasted at once (wall time until the next prompt is on the screen), and keys typed one at a
// time, each waiting for its echo (CPU of the program per key, from /proc/PID/schedstat).
// The binary is the brelko42 beside this program's folder, or $BRELKO42_BINARY.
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
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPasteBytes = 50 * 1024;
constexpr int kTypedKeys = 200;  // below the line's 255 characters: no key beeps

std::string binaryPath()
{
    if (const char* path = std::getenv("BRELKO42_BINARY")) return path;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "brelko42").string();
}

// The program in a pseudo-terminal, its output kept as one string.
class Session {
public:
    explicit Session(const std::string& binary)
    {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
        child_ = ::fork();
        if (child_ == 0) {
            ::close(master_);
            if (::login_tty(slave) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LC_ALL", "C.UTF-8", 1);
            ::setenv("BRELKO42_PRINTER", "/dev/null", 1);
            ::unsetenv("COLUMNS");
            ::unsetenv("LINES");
            ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(slave);
    }
    ~Session()
    {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        ::close(master_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes the bytes while reading the output, until `text` has arrived after `from`.
    void typeUntil(std::string_view bytes, std::string_view text, std::size_t from)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
        while (output_.find(text, from) == std::string::npos) {
            if (Clock::now() > deadline) throw std::runtime_error("the program did not answer");
            pollfd pty{master_, static_cast<short>(POLLIN | (bytes.empty() ? 0 : POLLOUT)), 0};
            if (::poll(&pty, 1, 1000) <= 0) continue;
            if (pty.revents & POLLIN) {
                char buffer[65536];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n <= 0) throw std::runtime_error("the program ended");
                output_.append(buffer, static_cast<std::size_t>(n));
                answerQuery();
            }
            if (!bytes.empty() && (pty.revents & POLLOUT)) {
                const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
                if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
            }
        }
    }
    std::size_t received() const { return output_.size(); }

    // Nanoseconds the program has run on a processor.
    long long cpuNanoseconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(child_) + "/schedstat");
        long long ns = 0;
        stat >> ns;
        return ns;
    }

private:
    // Answered as a terminal without pictures, so the title needs no wait.
    void answerQuery()
    {
        if (answered_ || output_.find("\x1b[c") == std::string::npos) return;
        const std::string_view answer = "\x1b[?1;2c";
        if (::write(master_, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
            throw std::runtime_error("write to the pseudo-terminal failed");
        answered_ = true;
    }

    int master_ = -1;
    pid_t child_ = -1;
    std::string output_;
    bool answered_ = false;
};

void reachNamePrompt(Session& session)
{
    session.typeUntil("", "Quennard,", 0);  // the title's last text
    session.typeUntil("x", "Material", 0);
}

void BM_PasteAtPrompt(benchmark::State& state)
{
    const std::string binary = binaryPath();
    const std::string paste = std::string(kPasteBytes, 'a') + "\r";
    double cpu = 0;
    for (auto _ : state) {
        Session session(binary);
        reachNamePrompt(session);
        const long long cpuBefore = session.cpuNanoseconds();
        const Clock::time_point start = Clock::now();
        session.typeUntil(paste, "Modulus", session.received());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpu += static_cast<double>(session.cpuNanoseconds() - cpuBefore) * 1e-9;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PasteAtPrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneTypedKey(benchmark::State& state)
{
    const std::string binary = binaryPath();
    double cpu = 0;
    long long keys = 0;
    for (auto _ : state) {
        Session session(binary);
        reachNamePrompt(session);
        const long long cpuBefore = session.cpuNanoseconds();
        for (int i = 0; i < kTypedKeys; ++i) {
            const std::string key(1, static_cast<char>('a' + i % 26));
            session.typeUntil(key, key, session.received());
        }
        cpu += static_cast<double>(session.cpuNanoseconds() - cpuBefore) * 1e-9;
        keys += kTypedKeys;
    }
    state.counters["cpu_us_per_key"] = benchmark::Counter(cpu * 1e6 / static_cast<double>(keys));
}
BENCHMARK(BM_OneTypedKey)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
