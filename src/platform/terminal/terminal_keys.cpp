// Reading the terminal's codes and decoding them; see terminal_keys.hpp. Inside a sequence the
// next code is waited for only for the Esc delay, and a signal waits until the sequence is
// over, as it did when a key was read in one piece.
#include "platform/terminal/terminal_keys.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/console.hpp"
#include "platform/terminal/escape_sequences.hpp"
#include "platform/terminal/terminfo.hpp"

namespace brelko {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeyPollMilliseconds = 100;
constexpr int kEscapeDelayMilliseconds = 25;

// A terminal that went away without a SIGHUP reaching the program (its window killed under a
// process in a session of its own) reads as an end or an error at once, again and again.
bool terminalGone()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Where the locale is not UTF-8, a terminal with a meta key (km) sends Alt as the high bit;
// in UTF-8 the high bit begins a character.
bool highBitIsAlt(bool utf8Locale) { return tigetflag(const_cast<char*>("km")) > 0 && !utf8Locale; }

}  // namespace

TerminalKeys::TerminalKeys(bool utf8Locale, bool crWasLf)
{
    set_escdelay(kEscapeDelayMilliseconds);
    takeKeysTypedBeforeStart(crWasLf);
    decoder_ = KeyDecoder(entryKeyTable(), highBitIsAlt(utf8Locale));
}

// Keys typed before the terminal was set up were read by the driver in its usual mode, which
// turned each CR into LF where ICRNL was on: among them, LF is Enter.
void TerminalKeys::takeKeysTypedBeforeStart(bool crWasLf)
{
    int waiting = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) return;
    std::string bytes(static_cast<std::size_t>(waiting), '\0');
    const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    for (ssize_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        keysReadEarly_.push_back({OK, crWasLf && byte == '\n' ? '\r' : byte});
    }
}

bool TerminalKeys::inputPending()
{
    if (!keysReadEarly_.empty() || decoder_.hasKey()) return true;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
}

std::optional<TerminalKeys::ReadCode> TerminalKeys::nextCode(int timeoutMilliseconds)
{
    if (!keysReadEarly_.empty()) {
        const ReadCode early = keysReadEarly_.front();
        keysReadEarly_.pop_front();
        return early;
    }
    wtimeout(stdscr, timeoutMilliseconds);
    const int code = wgetch(stdscr);
    // It ends the run as a hang-up does.
    if (code == ERR && terminalGone()) throw TerminationRequested{SIGHUP};
    if (code == ERR) return std::nullopt;
    return ReadCode{code >= KEY_MIN ? KEY_CODE_YES : OK, code};
}

TerminalKeys::Event TerminalKeys::next()
{
    std::optional<Key> key = decoder_.takeKey();
    while (!key) {
        const bool inSequence = decoder_.midSequence();
        const std::optional<ReadCode> read = nextCode(inSequence ? kEscapeDelayMilliseconds : kKeyPollMilliseconds);
        if (!read) {
            if (!inSequence) return {};
            decoder_.delayPassed();
        } else if (read->status == KEY_CODE_YES && read->code == KEY_RESIZE) {
            if (!inSequence) return {std::nullopt, true};
            // A resize ends the sequence as the delay would, and is taken after the keys before it.
            decoder_.delayPassed();
            keysReadEarly_.push_front(*read);
        } else {
            decoder_.feed(read->status == KEY_CODE_YES ? InputCode::ofTerminfoKey(read->code)
                                                       : InputCode::ofByte(read->code));
        }
        key = decoder_.takeKey();
        if (!key && !decoder_.midSequence()) return {};  // an answer to a query, dropped
    }
    return {key, false};
}

// The answers come back through ncurses like keys, so keys typed meanwhile are decoded as
// usual and kept for the waits that follow.
std::string TerminalKeys::readAnswers(std::chrono::milliseconds limit)
{
    std::string bytes;
    std::vector<ReadCode> codes;
    const Clock::time_point deadline = Clock::now() + limit;
    while (!deviceAttributesAnswered(bytes)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        wtimeout(stdscr, static_cast<int>(left.count()));
        const int code = wgetch(stdscr);
        if (code == ERR && terminalGone()) throw TerminationRequested{SIGHUP};
        if (code == ERR) continue;
        const int status = code >= KEY_MIN ? KEY_CODE_YES : OK;
        codes.push_back({status, code});
        bytes.push_back(status == OK && code < 0x80 ? static_cast<char>(code) : '\x80');
    }
    const std::vector<bool> answers = answerBytes(bytes, decoder_.keyTable());
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!answers[i]) keysReadEarly_.push_back(codes[i]);
    return bytes;
}

int TerminalKeys::keyDescriptor() const { return STDIN_FILENO; }

bool TerminalKeys::breakTyped()
{
    constexpr int kCtrlC = 3;
    bool typedBreak = false;
    wtimeout(stdscr, 0);
    for (int code = wgetch(stdscr); code != ERR; code = wgetch(stdscr)) {
        const ReadCode read{code >= KEY_MIN ? KEY_CODE_YES : OK, code};
        if (read.status == OK && code == kCtrlC) typedBreak = true;
        if (read.status == KEY_CODE_YES && code == KEY_RESIZE) resizeRead_ = true;
        keysReadEarly_.push_back(read);
    }
    return typedBreak;
}

bool TerminalKeys::takeResizeRead()
{
    const bool resized = resizeRead_;
    resizeRead_ = false;
    return resized;
}

void TerminalKeys::discard()
{
    decoder_.discard();
    keysReadEarly_.clear();
    flushinp();
}

}  // namespace brelko
