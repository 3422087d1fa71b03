// The keys a terminal sends, in one table: the codes ncurses gives the keys of the terminfo
// entry (KEY_LEFT, and the codes it assigns at run time to the extended keys kLFT5, kRIT5 and
// kEND5), and the other forms in which terminals and multiplexers send the same keys, whatever
// the entry TERM names says (tmux under TERM=xterm-256color sends ESC [ 1 ~ for Home; a
// terminal that ignores keypad transmit mode sends the other form of the cursor keys). A form
// is taken only where the entry gives its sequence no key of its own. Pure: what the entry
// binds is passed in.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/key.hpp"

namespace brelko {

// A sequence of bytes, from its ESC, and the key it is.
struct KeyForm {
    std::string_view sequence;
    KeyCode key;
};

// An extended capability of the entry that names a key.
struct ExtendedKeyName {
    const char* capability;
    KeyCode key;
};

// Every form of every key in the table, whether an entry leaves it free or not.
std::span<const KeyForm> keyForms();
std::span<const ExtendedKeyName> extendedKeyNames();

class KeyTable {
public:
    // The codes ncurses gave the extended keys of the entry, and no form taken.
    explicit KeyTable(std::map<int, KeyCode> extendedKeys = {});
    // Takes every form that the entry leaves free: `entryBinds(sequence)` is true where the
    // entry gives the sequence a key, or begins the sequence of a key with it.
    KeyTable(std::map<int, KeyCode> extendedKeys, const std::function<bool(std::string_view)>& entryBinds);

    // The key of a code wgetch gave for the entry's keys; a key without a character for a code
    // of no key here (a function key, Page Up).
    Key keyOfTerminfoCode(int code) const;
    // The key of a whole escape sequence, when it is a form taken.
    std::optional<KeyCode> keyOfForm(std::string_view sequence) const;

private:
    std::map<int, KeyCode> extendedKeys_;
    std::vector<KeyForm> forms_;
};

}  // namespace brelko
