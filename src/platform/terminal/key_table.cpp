// The table of keys; see key_table.hpp. ncurses is included for its key codes alone.
#include "platform/terminal/key_table.hpp"

#include <algorithm>
#include <utility>

// Defined ahead of the include, since curses.h reads it to decide whether to declare its
// wide-character interface.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace brelko {

namespace {

struct TerminfoKey {
    int code;
    KeyCode key;
};

constexpr TerminfoKey kTerminfoKeys[] = {
    {KEY_LEFT, KeyCode::Left},   {KEY_RIGHT, KeyCode::Right}, {KEY_UP, KeyCode::Up},
    {KEY_DOWN, KeyCode::Down},   {KEY_HOME, KeyCode::Home},   {KEY_END, KeyCode::End},
    {KEY_DC, KeyCode::Delete},   {KEY_IC, KeyCode::Insert},   {KEY_BACKSPACE, KeyCode::Backspace},
    {KEY_ENTER, KeyCode::Enter},
};

// No KEY_ constant exists for these, so they are listed by capability name; their run-time codes
// reach KeyTable through its constructor's map.
constexpr ExtendedKeyName kExtendedKeyNames[] = {
    {"kLFT5", KeyCode::CtrlLeft},
    {"kRIT5", KeyCode::CtrlRight},
    {"kEND5", KeyCode::CtrlEnd},
};

// Normal and application cursor keys; the Home and End of xterm, rxvt, the Linux console and
// the multiplexers; Ctrl with the arrows and End as xterm, rxvt and older xterms send them.
constexpr KeyForm kKeyForms[] = {
    {"\033[A", KeyCode::Up},           {"\033OA", KeyCode::Up},         {"\033[B", KeyCode::Down},
    {"\033OB", KeyCode::Down},         {"\033[C", KeyCode::Right},      {"\033OC", KeyCode::Right},
    {"\033[D", KeyCode::Left},         {"\033OD", KeyCode::Left},       {"\033[1~", KeyCode::Home},
    {"\033[7~", KeyCode::Home},        {"\033[H", KeyCode::Home},       {"\033OH", KeyCode::Home},
    {"\033[4~", KeyCode::End},         {"\033[8~", KeyCode::End},       {"\033[F", KeyCode::End},
    {"\033OF", KeyCode::End},          {"\033[2~", KeyCode::Insert},    {"\033[3~", KeyCode::Delete},
    {"\033[1;5D", KeyCode::CtrlLeft},  {"\033[5D", KeyCode::CtrlLeft},  {"\033Od", KeyCode::CtrlLeft},
    {"\033[1;5C", KeyCode::CtrlRight}, {"\033[5C", KeyCode::CtrlRight}, {"\033Oc", KeyCode::CtrlRight},
    {"\033[1;5F", KeyCode::CtrlEnd},   {"\033[8^", KeyCode::CtrlEnd},
};

}  // namespace

std::span<const KeyForm> keyForms() { return kKeyForms; }

std::span<const ExtendedKeyName> extendedKeyNames() { return kExtendedKeyNames; }

// With forms_ left empty, keyOfForm finds nothing, and KeyDecoder turns each complete unknown
// sequence into NoCharacter.
KeyTable::KeyTable(std::map<int, KeyCode> extendedKeys) : extendedKeys_(std::move(extendedKeys)) {}

KeyTable::KeyTable(std::map<int, KeyCode> extendedKeys, const std::function<bool(std::string_view)>& entryBinds)
    : extendedKeys_(std::move(extendedKeys))
{
    // Each form is tested on its own, so an entry that binds ESC [ H takes only that one away and
    // ESC [ 1 ~ can still be Home. The copied forms hold views of string literals, which outlive
    // any table. entryBinds is called only here and must not be empty, or the call throws
    // std::bad_function_call.
    for (const KeyForm& form : kKeyForms)
        if (!entryBinds(form.sequence)) forms_.push_back(form);
}

Key KeyTable::keyOfTerminfoCode(int code) const
{
    // The run-time codes are searched first, so a code in both places gets its extended key.
    // KEY_LEFT, when absent from the map, falls through to the fixed list and gives Left.
    if (const auto extended = extendedKeys_.find(code); extended != extendedKeys_.end())
        return Key::of(extended->second);
    for (const TerminfoKey& key : kTerminfoKeys)
        if (key.code == code) return Key::of(key.key);
    return Key::of(KeyCode::NoCharacter);
}

std::optional<KeyCode> KeyTable::keyOfForm(std::string_view sequence) const
{
    // The match is exact in length and case: ESC O D is Left but ESC O d is CtrlLeft, and a mere
    // beginning such as ESC [ 1 matches nothing. KeyDecoder therefore asks only once scanSequence
    // reports a complete sequence.
    const auto form =
        std::find_if(forms_.begin(), forms_.end(), [sequence](const KeyForm& f) { return f.sequence == sequence; });
    if (form == forms_.end()) return std::nullopt;
    return form->key;
}

}  // namespace brelko
