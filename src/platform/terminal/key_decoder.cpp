// The key decoder's state machine: idle, after an ESC (collecting a sequence), or inside a
// UTF-8 character. A code read again goes through the same machine as a new one, before any
// code that comes later.
#include "platform/terminal/key_decoder.hpp"

#include <utility>

#include "console/utf8.hpp"
#include "platform/terminal/escape_sequences.hpp"

namespace brelko {

namespace {

constexpr int kEsc = 0x1b;
// A sequence still incomplete at this many bytes, its ESC included, was no sequence.
constexpr std::size_t kLongestSequence = 256;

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
    if (isControlCharacter(c)) return Key::of(KeyCode::NoCharacter);
    return Key::printable(c);
}

// The bytes of the character a byte from 128 up begins, 0 when it begins none.
std::size_t multibyteLength(int leadByte)
{
    if (leadByte < 0x80 || leadByte > 0xFF) return 0;
    return static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(leadByte)));
}

bool isPrintableAscii(int byte) { return byte >= 0x20 && byte < 0x7F; }

const Key kReplacement = Key::printable(kReplacementCharacter);

bool isContinuation(InputCode code) { return code.kind == CodeKind::Byte && code.value >= 0x80 && code.value <= 0xBF; }

}  // namespace

KeyDecoder::KeyDecoder(KeyTable keys, bool highBitIsAlt) : table_(std::move(keys)), highBitIsAlt_(highBitIsAlt) {}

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
        endCharacter();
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
        keys_.push_back(table_.keyOfTerminfoCode(code.value));
    } else if (code.value == kEsc) {
        pending_ = Pending::Escape;
        bytes_.assign(1, static_cast<char>(kEsc));
        afterEsc_.clear();
    } else if (code.value >= 0x80 && highBitIsAlt_) {
        keys_.push_back(Key::of(KeyCode::Alt));
    } else if (code.value >= 0x80) {
        characterLength_ = multibyteLength(code.value);
        if (characterLength_ == 0) {
            keys_.push_back(kReplacement);
            return;
        }
        pending_ = Pending::Character;
        altCharacter_ = false;
        bytes_.assign(1, static_cast<char>(code.value));
    } else {
        keys_.push_back(keyOfCharacter(static_cast<char32_t>(code.value)));
    }
}

// ncurses gives a plain ESC when what follows is no key of the terminfo entry. The rest of a
// sequence comes at once: an unknown key becomes one key without a character, an answer that
// came too late for the query is dropped, a key or a character right after the ESC is that key
// with Alt, and anything else is the Esc key and keys after it.
void KeyDecoder::continueEscape(InputCode code)
{
    afterEsc_.push_back(code);
    const bool firstAfterEsc = bytes_.size() == 1;
    if (firstAfterEsc && code.kind == CodeKind::TerminfoKey) {
        pending_ = Pending::None;
        keys_.push_back(Key::of(KeyCode::Alt));
        return;
    }
    if (firstAfterEsc && code.kind == CodeKind::Byte && !highBitIsAlt_ && multibyteLength(code.value) > 0) {
        pending_ = Pending::Character;
        altCharacter_ = true;
        characterLength_ = multibyteLength(code.value);
        bytes_.assign(1, static_cast<char>(code.value));
        return;
    }
    if (code.kind != CodeKind::Byte || code.value >= 0x80) {
        endEscape();
        return;
    }
    bytes_.push_back(static_cast<char>(code.value));
    switch (scanSequence(bytes_).kind) {
    case SequenceKind::Answer: pending_ = Pending::None; return;
    case SequenceKind::UnknownKey:
        pending_ = Pending::None;
        keys_.push_back(Key::of(table_.keyOfForm(bytes_).value_or(KeyCode::NoCharacter)));
        return;
    case SequenceKind::NotASequence:
        if (bytes_.size() == 2 && isPrintableAscii(code.value)) {
            pending_ = Pending::None;
            keys_.push_back(Key::of(KeyCode::Alt));
            return;
        }
        endEscape();
        return;
    case SequenceKind::Incomplete:
        if (bytes_.size() >= kLongestSequence) endEscape();
        return;
    }
}

// The continuation bytes come at once with their lead byte.
void KeyDecoder::continueCharacter(InputCode code)
{
    if (!isContinuation(code)) {
        endCharacter();
        readAgain_.push_back(code);
        return;
    }
    bytes_.push_back(static_cast<char>(code.value));
    if (bytes_.size() < characterLength_) return;
    pending_ = Pending::None;
    // Overlong forms, surrogates and code points beyond U+10FFFF decode to one U+FFFD a byte.
    const std::u32string characters = decodeUtf8(bytes_);
    if (altCharacter_ && characters.size() == 1) {
        keys_.push_back(Key::of(KeyCode::Alt));
        return;
    }
    if (altCharacter_) keys_.push_back(Key::of(KeyCode::Escape));
    for (const char32_t c : characters) keys_.push_back(keyOfCharacter(c));
}

// A character broken off: each of its bytes is a U+FFFD, after the Esc it followed.
void KeyDecoder::endCharacter()
{
    pending_ = Pending::None;
    if (altCharacter_) keys_.push_back(Key::of(KeyCode::Escape));
    keys_.insert(keys_.end(), bytes_.size(), kReplacement);
}

// The codes after the ESC go before any code still to be read again. An Esc and one printable
// byte that the delay or another key cut off are that byte with Alt (Alt+[, Alt+O).
void KeyDecoder::endEscape()
{
    pending_ = Pending::None;
    std::size_t readAgainFrom = 0;
    if (bytes_.size() == 2 && isPrintableAscii(static_cast<unsigned char>(bytes_[1]))) {
        keys_.push_back(Key::of(KeyCode::Alt));
        readAgainFrom = 1;
    } else {
        keys_.push_back(Key::of(KeyCode::Escape));
    }
    readAgain_.insert(readAgain_.end(), afterEsc_.rbegin(),
                      afterEsc_.rend() - static_cast<std::ptrdiff_t>(readAgainFrom));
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

}  // namespace brelko
