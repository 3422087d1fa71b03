// Writes the page's key list, page_keys.js, when the site is built: the program's key codes
// by name and the packed form of a key, so that the page's script and the program read one
// list. A key code without its name here fails the build.
#include <array>
#include <cstdio>
#include <string_view>

#include "console/key.hpp"
#include "web/web_keys.hpp"

namespace {

using brelko::KeyCode;

struct KeyName {
    KeyCode code;
    std::string_view name;
};

constexpr std::array kKeyNames{
    KeyName{KeyCode::Character, "Character"},
    KeyName{KeyCode::Enter, "Enter"},
    KeyName{KeyCode::Backspace, "Backspace"},
    KeyName{KeyCode::Delete, "Delete"},
    KeyName{KeyCode::Left, "Left"},
    KeyName{KeyCode::Right, "Right"},
    KeyName{KeyCode::Up, "Up"},
    KeyName{KeyCode::Down, "Down"},
    KeyName{KeyCode::Home, "Home"},
    KeyName{KeyCode::End, "End"},
    KeyName{KeyCode::CtrlLeft, "CtrlLeft"},
    KeyName{KeyCode::CtrlRight, "CtrlRight"},
    KeyName{KeyCode::CtrlEnd, "CtrlEnd"},
    KeyName{KeyCode::Escape, "Escape"},
    KeyName{KeyCode::Insert, "Insert"},
    KeyName{KeyCode::Tab, "Tab"},
    KeyName{KeyCode::Break, "Break"},
    KeyName{KeyCode::CtrlEnter, "CtrlEnter"},
    KeyName{KeyCode::Control, "Control"},
    KeyName{KeyCode::NoCharacter, "NoCharacter"},
    KeyName{KeyCode::Alt, "Alt"},
};

// Alt is the last key code: one name for each code, in the list's order.
constexpr bool namesEveryCode()
{
    if (kKeyNames.size() != static_cast<std::size_t>(KeyCode::Alt) + 1) return false;
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (static_cast<std::size_t>(kKeyNames[i].code) != i) return false;
    return true;
}
static_assert(namesEveryCode(), "every key code has its name for the page, in order");

}  // namespace

int main()
{
    std::puts("\"use strict\";");
    std::puts("// The program's key codes and the packed form of a key, written from the program's own");
    std::puts("// list when the site is built (src/web/key_list/page_key_list.cpp): not to be edited.");
    std::puts("const brelkoKeyList = Object.freeze({");
    std::puts("  codes: Object.freeze({");
    for (const KeyName& key : kKeyNames)
        std::printf("    %.*s: %d,\n", static_cast<int>(key.name.size()), key.name.data(), static_cast<int>(key.code));
    std::puts("  }),");
    std::printf("  characterBits: %d,\n", brelko::kPageCharacterBits);
    std::puts("});");
    return 0;
}
