// Stream mode input and transcript.
#include "platform/terminal/stream_mode.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "console/console.hpp"
#include "console/screen_model.hpp"
#include "console/utf8.hpp"
#include "platform/process/signals.hpp"

namespace brelko {

namespace {

constexpr char32_t kCtrlC = 3;

// A break (SIGINT) while a line is read abandons the run as Ctrl-C does; SIGTERM and SIGHUP end it.
void takeSignal() { honourPendingSignal(SignalTaking::TakeAny); }

constexpr char kCtrlCByte = 3;
// 255 characters of up to four bytes each, and the first byte.
constexpr std::size_t kKeptBytes = 4 * 255 + 1;

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// A control byte that the line's keys drop, after a byte that ends a character (ASCII), changes
// nothing in how the rest decodes. CR stays: a trailing one is removed with the line's end.
bool droppedAfter(const std::string& kept, char c)
{
    const auto b = static_cast<unsigned char>(c);
    const bool control = (b < 32 && c != '\t' && c != '\r' && c != kCtrlCByte) || b == 127;
    return control && isAscii(kept.back());
}

// The second byte of a C1 control (C2 80 to C2 9F: C2 xx is the code point xx) whose lead
// stands after an ASCII byte.
bool isC1Continuation(const std::string& kept, char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && isControlCharacter(b) && kept.size() >= 2 && kept.back() == '\xC2' &&
           isAscii(kept[kept.size() - 2]);
}

}  // namespace

std::deque<Key> keysOfLine(const std::string& line)
{
    std::deque<Key> keys;
    for (char32_t c : decodeUtf8(line)) {
        if (c == U'\t')
            keys.push_back(Key::of(KeyCode::Tab));
        else if (c == kCtrlC)
            keys.push_back(Key::of(KeyCode::Break));
        else if (!isControlCharacter(c))
            keys.push_back(Key::printable(c));
    }
    keys.push_back(Key::of(KeyCode::Enter));
    return keys;
}

Key firstKeyOfLine(const std::string& line)
{
    const std::u32string characters = decodeUtf8(line);
    if (characters.empty()) return Key::of(KeyCode::Enter);
    const char32_t c = characters.front();
    if (c == U'\t') return Key::of(KeyCode::Tab);
    if (c == 27) return Key::of(KeyCode::Escape);
    if (c == 8 || c == 127) return Key::of(KeyCode::Backspace);
    if (c < 32) return Key::control(c);
    if (isControlCharacter(c)) return Key::of(KeyCode::NoCharacter);
    return Key::printable(c);
}

// The bytes of a line are taken as they come, a chunk at a time: only what a line can hold is
// kept, so a line of any length costs the same memory and one pass.
bool StreamKeySource::readRawLine(std::string& line)
{
    for (;;) {
        if (chunkStart_ == chunkEnd_ && !readChunk()) {
            if (line_.empty()) return false;
            break;
        }
        const char* begin = chunk_.get() + chunkStart_;
        const std::size_t available = chunkEnd_ - chunkStart_;
        const void* newline = std::memchr(begin, '\n', available);
        const std::size_t length =
            newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : available;
        keep({begin, length});
        chunkStart_ += newline != nullptr ? length + 1 : length;
        if (newline != nullptr) break;
    }
    line.swap(line_);
    line_.clear();
    breakKept_ = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool StreamKeySource::readChunk()
{
    while (!endOfInput_) {
        const ssize_t got = ::read(fd_, chunk_.get(), kChunkSize);
        if (got > 0) {
            chunkStart_ = 0;
            chunkEnd_ = static_cast<std::size_t>(got);
            takeSignal();
            return true;
        }
        if (got < 0 && errno == EINTR) {
            takeSignal();
            continue;
        }
        // A descriptor left non-blocking has nothing yet, which is not the end: it is waited
        // for as a blocking read would wait, and a signal ends the wait the same way.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd input{fd_, POLLIN, 0};
            ::poll(&input, 1, -1);
            takeSignal();
            continue;
        }
        endOfInput_ = true;
    }
    return false;
}

// Keeps what the line editor could take from these bytes of the line: the first byte as it
// is (a single-key wait reads it), then up to kKeptBytes, without the control characters
// that the line's keys drop anyway; and the first Ctrl-C wherever it stands, since that is
// the break key and nothing after it matters.
void StreamKeySource::keep(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size() && !breakKept_; ++i) {
        if (line_.size() >= kKeptBytes) {
            if (bytes.find(kCtrlCByte, i) == std::string_view::npos) return;
            line_ += kCtrlCByte;
            breakKept_ = true;
            return;
        }
        const char c = bytes[i];
        if (c == kCtrlCByte) breakKept_ = true;
        if (!line_.empty() && droppedAfter(line_, c)) continue;
        if (!line_.empty() && isC1Continuation(line_, c)) {
            line_.pop_back();
            continue;
        }
        line_ += c;
    }
}

Key StreamKeySource::readKey(KeyWait wait)
{
    takeSignal();
    if (wait == KeyWait::Line && lineOpen_ && !pending_.empty()) {
        Key key = pending_.front();
        pending_.pop_front();
        if (key.code == KeyCode::Enter) lineOpen_ = false;
        return key;
    }
    std::string line;
    if (!readRawLine(line)) throw InputEnded{};
    if (wait == KeyWait::Single) return firstKeyOfLine(line);
    pending_ = keysOfLine(line);
    lineOpen_ = true;
    return readKey(wait);
}

// A stream that failed without saying why (errno 0) failed as a device does.
Failure StreamDisplay::failedWrite()
{
    const int error = errno != 0 ? errno : EIO;
    return Failure{std::strerror(error), error};
}

void StreamDisplay::show(const ScreenModel&)
{
    flush();
    if (!written_) throw DisplayLost{};
}

void StreamDisplay::scrolledOff(const ScreenRow& row)
{
    writeLine(row.text());
    rowsWritten_ = true;
}

void StreamDisplay::writeScreen(const ScreenModel& screen)
{
    const int last = screen.lastRowWithText();
    if (last == 0 && !rowsWritten_) return;
    for (int r = 1; r <= last; ++r) writeLine(screen.rowText(r));
    writeLine("\f");
    rowsWritten_ = false;
}

void StreamDisplay::ending(const ScreenModel& screen)
{
    writeScreen(screen);
    flush();
}

void StreamDisplay::writeLine(std::string_view text)
{
    if (!written_) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fputc('\n', out_) == EOF)
        written_ = failedWrite();
}

void StreamDisplay::flush()
{
    if (!written_) return;
    errno = 0;
    if (std::fflush(out_) != 0) written_ = failedWrite();
}

}  // namespace brelko
