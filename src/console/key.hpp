// One key press as the console services see it, whatever terminal or script it came from.
#pragma once

namespace brelko {

enum class KeyCode {
    Character,  // a printable character, in `character`
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    CtrlLeft,
    CtrlRight,
    CtrlEnd,
    Escape,
    Insert,
    Tab,
    Break,  // Ctrl-C, or an interrupt while waiting for input
    CtrlEnter,
    Control,      // another control key: Ctrl with a letter, code 1 to 31 in `character`
    NoCharacter,  // a key without a character: function keys, Page Up, ...
    Alt,          // a key pressed with Alt: no character either, and passed over by the title
};

struct Key {
    KeyCode code = KeyCode::NoCharacter;
    char32_t character = 0;

    static Key of(KeyCode code) { return Key{code, 0}; }
    static Key printable(char32_t c) { return Key{KeyCode::Character, c}; }
    static Key control(char32_t c) { return Key{KeyCode::Control, c}; }
    bool operator==(const Key&) const = default;
};

}  // namespace brelko
