// The capabilities of the terminfo entry in use, the one setupterm or newterm made current.
#pragma once

#include <string>

#include "platform/terminal/key_table.hpp"

namespace brelko {

// The entry's string capability `name` (standard or extended), empty when it has none.
std::string terminfoString(const char* name);

// The key table for the entry of the screen newterm made current, once keypad mode is on (ncurses
// builds its key bindings then): the codes ncurses gave the extended keys it has, and the
// forms whose sequence ncurses binds to no key and begins no key's sequence with.
KeyTable entryKeyTable();

}  // namespace brelko
