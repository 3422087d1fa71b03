// tigetstr answers null for a capability the entry cancels and (char*)-1 for a name it does
// not know; both are "none" here.
#include "platform/terminal/terminfo.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <map>
#include <utility>

namespace brelko {

namespace {

constexpr const char* kStCtrlEnd = "\033[1;5F";

}  // namespace

std::string terminfoString(const char* name)
{
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

KeyTable entryKeyTable()
{
    std::map<int, KeyCode> extendedKeys;
    for (const ExtendedKeyName& name : extendedKeyNames()) {
        const std::string sequence = terminfoString(name.capability);
        const int code = sequence.empty() ? 0 : key_defined(sequence.c_str());
        if (code > 0) extendedKeys[code] = name.key;
    }
    // st sends ESC [ 1 ; 5 F for Ctrl-End and nothing else, and its entry names that sequence
    // "clear to the end of the screen" (ked), a key no program here has: there it is Ctrl-End.
    if (const int code = key_defined(kStCtrlEnd); code == KEY_EOS) extendedKeys[code] = KeyCode::CtrlEnd;
    // key_defined: the code bound to the sequence, -1 where it begins a longer one, 0 for neither.
    return KeyTable(std::move(extendedKeys),
                    [](std::string_view sequence) { return key_defined(std::string(sequence).c_str()) != 0; });
}

}  // namespace brelko
