// tigetstr answers null for a capability the entry cancels and (char*)-1 for a name it does
// not know; both are "none" here.
#include "platform/terminal/terminfo.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace brelko {

std::string terminfoString(const char* name)
{
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

}  // namespace brelko
