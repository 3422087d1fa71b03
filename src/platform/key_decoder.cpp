// The key decoder's state machine: idle, after an ESC (collecting a sequence), or inside a
// UTF-8 character. A code read again goes through the same machine as a new one, before any
// code that comes later.
#include "platform/key_decoder.hpp"

#include <utility>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "console/utf8.hpp"
#include "platform/escape_sequences.hpp"

namespace brelko {

namespace {

constexpr int kEsc = 0x1b;
// A sequence still incomplete at this many bytes, its ESC included, was no sequence.
constexpr std::size_t kLongestSequence = 256;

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

// A byte below 128 other than ESC, or a whole code point.
Key keyOfCharacter(char32_t c)
{
    switch (c) {
    case 13: return Key::of(KeyCode::Enter);
    case 10: return Key::of(KeyCode::CtrlEnter);
    case 9: return Key::of(KeyCode::Tab);
    case 8:
    case 127: return Key::of(KeyCode::Backspace);
    default: break;
    }
    if (c < 32) return Key::control(c);
    if (c >= 0x80 && c < 0xA0) return Key::of(KeyCode::NoCharacter);
    return Key::printable(c);
}

std::size_t utf8Length(int leadByte)
{
    if (leadByte >= 0xC2 && leadByte <= 0xDF) return 2;
    if (leadByte >= 0xE0 && leadByte <= 0xEF) return 3;
    if (leadByte >= 0xF0 && leadByte <= 0xF4) return 4;
    return 0;
}

bool isContinuation(InputCode code) { return code.kind == CodeKind::Byte && code.value >= 0x80 && code.value <= 0xBF; }

}  // namespace

KeyDecoder::KeyDecoder(std::map<int, KeyCode> extendedKeys) : extendedKeys_(std::move(extendedKeys)) {}

void KeyDecoder::feed(InputCode code)
{
    take(code);
    takeCodesReadAgain();
}

void KeyDecoder::delayPassed()
{
    if (pending_ == Pending::Escape) {
        endEscape();
    } else if (pending_ == Pending::Character) {
        pending_ = Pending::None;
        keys_.push_back(Key::of(KeyCode::NoCharacter));
    }
    takeCodesReadAgain();
}

std::optional<Key> KeyDecoder::takeKey()
{
    if (taken_ == keys_.size()) {
        keys_.clear();
        taken_ = 0;
        return std::nullopt;
    }
    return keys_[taken_++];
}

void KeyDecoder::discard()
{
    pending_ = Pending::None;
    bytes_.clear();
    afterEsc_.clear();
    keys_.clear();
    taken_ = 0;
}

void KeyDecoder::take(InputCode code)
{
    switch (pending_) {
    case Pending::None: start(code); return;
    case Pending::Escape: continueEscape(code); return;
    case Pending::Character: continueCharacter(code); return;
    }
}

void KeyDecoder::start(InputCode code)
{
    if (code.kind == CodeKind::TerminfoKey) {
        keys_.push_back(keyOfTerminfoCode(code.value));
    } else if (code.value == kEsc) {
        pending_ = Pending::Escape;
        bytes_.assign(1, static_cast<char>(kEsc));
        afterEsc_.clear();
    } else if (code.value >= 0x80) {
        characterLength_ = utf8Length(code.value);
        if (characterLength_ == 0) {
            keys_.push_back(Key::of(KeyCode::NoCharacter));
            return;
        }
        pending_ = Pending::Character;
        bytes_.assign(1, static_cast<char>(code.value));
    } else {
        keys_.push_back(keyOfCharacter(static_cast<char32_t>(code.value)));
    }
}

// ncurses gives a plain ESC when what follows is no key of the terminfo entry. The rest of a
// sequence comes at once: an unknown key becomes one key without a character, an answer that
// came too late for the query is dropped, and anything else is the Esc key and keys after it.
void KeyDecoder::continueEscape(InputCode code)
{
    afterEsc_.push_back(code);
    if (code.kind != CodeKind::Byte || code.value >= 0x80) {
        endEscape();
        return;
    }
    bytes_.push_back(static_cast<char>(code.value));
    switch (scanSequence(bytes_).kind) {
    case SequenceKind::Answer: pending_ = Pending::None; return;
    case SequenceKind::UnknownKey:
        pending_ = Pending::None;
        keys_.push_back(Key::of(KeyCode::NoCharacter));
        return;
    case SequenceKind::NotASequence: endEscape(); return;
    case SequenceKind::Incomplete:
        if (bytes_.size() >= kLongestSequence) endEscape();
        return;
    }
}

// The continuation bytes come at once with their lead byte.
void KeyDecoder::continueCharacter(InputCode code)
{
    if (!isContinuation(code)) {
        pending_ = Pending::None;
        keys_.push_back(Key::of(KeyCode::NoCharacter));
        readAgain_.push_back(code);
        return;
    }
    bytes_.push_back(static_cast<char>(code.value));
    if (bytes_.size() < characterLength_) return;
    pending_ = Pending::None;
    // Overlong forms, surrogates and code points beyond U+10FFFF decode to more than one.
    const std::u32string character = decodeUtf8(bytes_);
    keys_.push_back(character.size() == 1 ? keyOfCharacter(character.front()) : Key::of(KeyCode::NoCharacter));
}

// The codes after the ESC go before any code still to be read again.
void KeyDecoder::endEscape()
{
    pending_ = Pending::None;
    keys_.push_back(Key::of(KeyCode::Escape));
    readAgain_.insert(readAgain_.end(), afterEsc_.rbegin(), afterEsc_.rend());
    afterEsc_.clear();
}

void KeyDecoder::takeCodesReadAgain()
{
    while (!readAgain_.empty()) {
        const InputCode code = readAgain_.back();
        readAgain_.pop_back();
        take(code);
    }
}

Key KeyDecoder::keyOfTerminfoCode(int code) const
{
    if (const auto extended = extendedKeys_.find(code); extended != extendedKeys_.end())
        return Key::of(extended->second);
    for (const TerminfoKey& key : kTerminfoKeys)
        if (key.code == code) return Key::of(key.key);
    return Key::of(KeyCode::NoCharacter);
}

}  // namespace brelko
