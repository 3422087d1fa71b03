// Stream mode input and transcript.
#include "platform/stream_mode.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "console/console.hpp"
#include "console/screen_model.hpp"
#include "platform/signals.hpp"
#include "console/utf8.hpp"

namespace brelko {

namespace {

constexpr char32_t kCtrlC = 3;

// A break (SIGINT) while a line is read abandons the run as Ctrl-C does; SIGTERM and SIGHUP end it.
void takeSignal()
{
    const int signo = takePendingSignal();
    if (signo == SIGINT) throw BreakRequested{};
    if (signo != 0) throw TerminationRequested{signo};
}

bool isDroppedControl(char32_t c) { return c < 32 || c == 127 || (c >= 0x80 && c < 0xA0); }

}  // namespace

std::deque<Key> keysOfLine(const std::string& line)
{
    std::deque<Key> keys;
    for (char32_t c : decodeUtf8(line)) {
        if (c == U'\t')
            keys.push_back(Key::of(KeyCode::Tab));
        else if (c == kCtrlC)
            keys.push_back(Key::of(KeyCode::Break));
        else if (!isDroppedControl(c))
            keys.push_back(Key::printable(c));
    }
    keys.push_back(Key::of(KeyCode::Enter));
    return keys;
}

// The rest of the line is dropped. 8 and 27 are tested before the general c < 32 case, which would
// otherwise make control keys of them. Ctrl-C comes out as a control key here, while keysOfLine
// makes it Break.
Key firstKeyOfLine(const std::string& line)
{
    const std::u32string characters = decodeUtf8(line);
    if (characters.empty()) return Key::of(KeyCode::Enter);
    const char32_t c = characters.front();
    if (c == U'\t') return Key::of(KeyCode::Tab);
    if (c == 27) return Key::of(KeyCode::Escape);
    if (c == 8 || c == 127) return Key::of(KeyCode::Backspace);
    if (c < 32) return Key::control(c);
    if (isDroppedControl(c)) return Key::of(KeyCode::NoCharacter);
    return Key::printable(c);
}

// Reads more only when buffer_ holds no newline. For the bytes ab, CR, LF, cd and then the end of
// input, successive calls give ab, then cd, then false.
bool StreamKeySource::readRawLine(std::string& line)
{
    for (;;) {
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line.assign(buffer_, 0, end);
            buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (endOfInput_) {
            if (buffer_.empty()) return false;
            line.swap(buffer_);
            buffer_.clear();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        char chunk[65536];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        // The handlers are installed without restart, so a signal breaks off a blocked read.
        // takeSignal throws for it; if none is pending, reading goes on with buffer_ intact.
        if (got < 0 && errno == EINTR) {
            takeSignal();
            continue;
        }
        // A read error counts as the end of input too; the next turn still hands out what buffer_
        // holds.
        if (got <= 0) {
            endOfInput_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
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
    // A single-key wait uses up a whole new line and leaves pending_ alone, so the rest of a line
    // begun earlier stays for the next line wait.
    if (wait == KeyWait::Single) return firstKeyOfLine(line);
    pending_ = keysOfLine(line);
    lineOpen_ = true;
    // keysOfLine ends with Enter, so pending_ is not empty and this call goes no deeper.
    return readKey(wait);
}

void StreamDisplay::scrolledOff(const ScreenRow& row)
{
    const std::string text = row.text();
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    rowsWritten_ = true;
}

void StreamDisplay::writeScreen(const ScreenModel& screen)
{
    int last = 0;
    // With text on rows 1 and 3 only, last is 3: blank row 2 is written, the rows below 3 are not.
    for (int r = 1; r <= kScreenRows; ++r)
        if (!screen.rowText(r).empty()) last = r;
    // A blank screen is passed over unless rows scrolled off it, which still need their closing
    // form feed.
    if (last == 0 && !rowsWritten_) return;
    for (int r = 1; r <= last; ++r) {
        const std::string text = screen.rowText(r);
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fputc('\n', out_);
    }
    std::fputs("\f\n", out_);
    rowsWritten_ = false;
}

void StreamDisplay::ending(const ScreenModel& screen)
{
    writeScreen(screen);
    std::fflush(out_);
}

}  // namespace brelko
