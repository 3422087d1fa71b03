// The terminal's life cycle under ncurses: set up from the entry TERM names, in raw mode with
// the keypad's keys, standard error held while the program's screen is up (held_stderr.hpp),
// and put back as it was found at the end, whatever the end (terminal_changes.hpp).
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/held_stderr.hpp"
#include "platform/terminal/terminal_changes.hpp"

struct screen;

namespace brelko {

class TerminalSession {
public:
    // Throws std::runtime_error when the terminal cannot be used.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Puts the terminal back as it was found, then writes `rowsAfter` on the normal screen,
    // then what was held of standard error meanwhile. Safe to call more than once.
    void restore(const std::vector<std::string>& rowsAfter = {}) noexcept;

    // After a stop and a continue: the program's modes again, over the shell's.
    void continued();

    TerminalChanges& changes() { return changes_; }
    // Whether the locale's codeset is UTF-8: typed bytes are UTF-8 and the quadrants show.
    bool utf8Locale() const { return utf8Locale_; }
    // Keys typed before the start were read with CR turned into LF (ICRNL).
    bool crWasLf() const { return found_ && (found_->c_iflag & ICRNL) != 0; }

private:
    HeldStandardError heldError_;
    std::optional<termios> found_;  // the modes as they were found, when they could be read
    TerminalChanges changes_;
    bool utf8Locale_ = true;
    ::screen* screen_ = nullptr;
};

}  // namespace brelko
