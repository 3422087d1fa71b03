// Terminal bytes through the terminal front end's key reading: ncurses in keypad mode with the
// short Esc delay, then the front end's own reading of characters and escape sequences. The bytes
// reach standard input through a pipe in up to four chunks, with a pause longer than the Esc
// delay after each of the first three, so that the Esc timeout falls anywhere in a sequence.
// Every key must be well formed, no byte may give more than one key, the key typed after the
// input must arrive (nothing swallows it), and bytes without Esc and below 128 must give
// exactly the keys of their characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "fuzz_check.hpp"
#include "platform/signals.hpp"
#include "platform/terminal.hpp"

namespace {

using namespace brelko;
using fuzzing::require;

constexpr char kEnd = 0x1D;  // Ctrl-], sent after the input; the input's own become Ctrl-backslash
constexpr char kEndReplacement = 0x1C;
constexpr int kMaxPausedChunks = 3;
constexpr std::size_t kMaxChunk = 24;
constexpr auto kPauseBeyondEscDelay = std::chrono::milliseconds(30);
constexpr auto kEndTimeout = std::chrono::milliseconds(2000);

// Standard output to /dev/null for ncurses, the terminal type and a UTF-8 locale, and the
// run's hangup handler for a key reading that never returns. libFuzzer keeps its own
// handlers for SIGINT and SIGTERM.
void prepareProcessOnce()
{
    static const bool prepared = [] {
        const int null = ::open("/dev/null", O_WRONLY);
        require(null >= 0 && ::dup2(null, STDOUT_FILENO) == STDOUT_FILENO, "standard output to /dev/null");
        ::close(null);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        struct sigaction interrupt {};
        struct sigaction terminate {};
        ::sigaction(SIGINT, nullptr, &interrupt);
        ::sigaction(SIGTERM, nullptr, &terminate);
        installRunSignals();
        ::sigaction(SIGINT, &interrupt, nullptr);
        ::sigaction(SIGTERM, &terminate, nullptr);
        return true;
    }();
    (void)prepared;
}

struct Chunk {
    std::string bytes;
    bool pauseAfter;
};

std::vector<Chunk> chunksOf(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<Chunk> chunks;
    for (int i = 0; i < kMaxPausedChunks && input.remaining_bytes() > 0; ++i)
        chunks.push_back({input.ConsumeRandomLengthString(kMaxChunk), true});
    chunks.push_back({input.ConsumeRemainingBytesAsString(), false});
    for (Chunk& chunk : chunks)
        for (char& c : chunk.bytes)
            if (c == kEnd) c = kEndReplacement;
    return chunks;
}

// The keys of bytes below 128 other than Esc, one a byte.
Key keyOfAsciiByte(unsigned char c)
{
    switch (c) {
    case 13: return Key::of(KeyCode::Enter);
    case 10: return Key::of(KeyCode::CtrlEnter);
    case 9: return Key::of(KeyCode::Tab);
    case 8:
    case 127: return Key::of(KeyCode::Backspace);
    default: break;
    }
    if (c < 32) return Key::control(c);
    return Key::printable(c);
}

void checkKey(const Key& key)
{
    if (key.code == KeyCode::Character) {
        const char32_t c = key.character;
        require(c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0), "a character key is printable");
        require(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF), "a character key is a valid code point");
    } else if (key.code == KeyCode::Control) {
        require(key.character < 32, "a control key has a control code");
    } else {
        require(key.character == 0, "a key without a character has none");
    }
}

// Writes the chunks with their pauses, then the end key; hangs the reading up when the end
// key has not been read in time.
class Feeder {
public:
    Feeder(int fd, std::vector<Chunk> chunks) : fd_(fd), chunks_(std::move(chunks)), thread_([this] { run(); }) {}
    ~Feeder()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    bool hungUp() const { return hungUp_; }

private:
    void writeAll(const std::string& bytes)
    {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
            require(n > 0, "write to the terminal pipe");
            sent += static_cast<std::size_t>(n);
        }
    }

    void run()
    {
        for (const Chunk& chunk : chunks_) {
            writeAll(chunk.bytes);
            if (chunk.pauseAfter) std::this_thread::sleep_for(kPauseBeyondEscDelay);
        }
        writeAll(std::string(1, kEnd));
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, kEndTimeout, [this] { return done_; })) return;
        hungUp_ = true;
        ::kill(::getpid(), SIGHUP);
    }

    int fd_;
    std::vector<Chunk> chunks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::atomic<bool> hungUp_{false};
    std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    prepareProcessOnce();
    const std::vector<Chunk> chunks = chunksOf(data, size);
    std::string bytes;
    for (const Chunk& chunk : chunks) bytes += chunk.bytes;

    int pipeFds[2];
    require(::pipe(pipeFds) == 0, "pipe");
    require(::dup2(pipeFds[0], STDIN_FILENO) == STDIN_FILENO, "the pipe as standard input");
    ::close(pipeFds[0]);

    std::vector<Key> keys;
    bool ended = false;
    {
        Terminal terminal;
        Feeder feeder(pipeFds[1], chunks);
        try {
            for (;;) {
                const Key key = terminal.readKey(KeyWait::Line);
                checkKey(key);
                if (key == Key::control(static_cast<char32_t>(kEnd))) break;
                keys.push_back(key);
            }
            ended = true;
        } catch (const TerminationRequested&) {
        }
        if (!ended) require(feeder.hungUp(), "key reading ends only by a key or the hangup");
    }
    ::close(pipeFds[1]);
    require(ended, "the end key arrives after the input's keys");
    require(keys.size() <= bytes.size(), "no byte gives more than one key");

    bool plainAscii = true;
    for (unsigned char c : bytes) plainAscii = plainAscii && c < 128 && c != 27;
    if (plainAscii) {
        require(keys.size() == bytes.size(), "each plain byte is one key");
        for (std::size_t i = 0; i < keys.size(); ++i)
            require(keys[i] == keyOfAsciiByte(static_cast<unsigned char>(bytes[i])), "each plain byte is its own key");
    }
    return 0;
}
