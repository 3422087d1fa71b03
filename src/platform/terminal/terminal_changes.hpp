// What the program has changed on the terminal, in the order it changed it, each with the
// bytes that undo it. The restore at the end and the restore after a crash are both made from
// this one list, and what a crash sends is made ready again, here alone, whenever it changes.
#pragma once

#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brelko {

enum class TerminalChange {
    Screen,       // ncurses's screen: the alternate screen, keypad transmit mode, colours
    CursorShape,  // a cursor shape other than the terminal's own (DECSCUSR)
    Image,        // a picture that stays until it is erased (kitty graphics)
    AltAsEscape,  // Alt sent as ESC and the key (DECSET 1036), the terminal's own setting saved
};

class TerminalChanges {
public:
    // The terminal as it was found: its modes (null when they could not be read; then a crash
    // gives nothing back), and standard error held meanwhile in the file `heldError` (-1: not
    // held), the real one being `savedError`.
    TerminalChanges(const termios* modes, int heldError, int savedError);
    ~TerminalChanges();
    TerminalChanges(const TerminalChanges&) = delete;
    TerminalChanges& operator=(const TerminalChanges&) = delete;

    // A change made, and the bytes that undo it. A change made again keeps its place.
    void made(TerminalChange change, std::string undo);
    // Undoes one change now, by its bytes.
    void undo(TerminalChange change);
    bool has(TerminalChange change) const;

    // Undoes every change, the latest first, then puts the modes back: each by its bytes, but
    // the screen by `leaveScreen` (ncurses ends its screen its own way; a crash sends the
    // bytes). Safe to call more than once.
    void restore(const std::function<void()>& leaveScreen) noexcept;

private:
    struct Entry {
        TerminalChange change;
        std::string undo;
    };

    void prepareCrash();

    std::vector<Entry> entries_;
    std::optional<termios> modes_;
    int heldError_;
    int savedError_;
};

}  // namespace brelko
