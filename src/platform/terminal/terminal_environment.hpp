// What the environment tells of the terminal, and what follows from it where the terminfo
// entry says nothing or says what the terminal does not do: the variables are read once
// (currentTerminalEnvironment), every decision is a pure function of them.
#pragma once

#include <string>
#include <string_view>

#include "platform/picture/graphics_detection.hpp"

namespace brelko {

// $TERM and the variables that terminals and multiplexers set, as the program found them.
TerminalEnvironment currentTerminalEnvironment();

// Whether to ask the terminal to send Alt as ESC and the key (DECSET 1036, xterm's
// metaSendsEscape) while the program runs: the terminals that take it (xterm, mlterm, VTE)
// or ignore it. Not rxvt, the Linux console or a multiplexer, which do not pass it on.
bool asksAltAsEscape(const TerminalEnvironment& environment);

// Whether the terminal takes DECSCUSR though its entry lacks Ss: kitty, rxvt-unicode,
// mlterm, VTE-based terminals, foot and WezTerm, known by TERM, by their own variables, or
// by the name in `version`, the terminal's answer to the version query (XTVERSION).
bool takesCursorShapes(const TerminalEnvironment& environment, std::string_view version = {});

// Whether erased cells take the current background colour, as the entry's bce says; not
// under screen or tmux, which erase to their own default colour whatever TERM says.
bool erasesInBackground(const TerminalEnvironment& environment, bool entryHasBce);

// The DECSCUSR sequence for shape `shape` (0 the terminal's own, 2 a steady block, 4 an
// underline).
std::string cursorShapeSequence(int shape);
// The shape that gives the terminal its own cursor back where the entry has no Se: DECSCUSR 0
// in kitty, VTE, foot and WezTerm; rxvt-unicode and mlterm take 0 for a blinking block, and
// their own cursor is a steady block (2).
int usualCursorShape(const TerminalEnvironment& environment);

}  // namespace brelko
