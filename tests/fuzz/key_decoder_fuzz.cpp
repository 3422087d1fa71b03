// The key decoder on what a terminal may deliver, one byte an event: 0xFF is the Esc delay
// passing, 0xFE and the byte after it a terminfo key from a table, any other byte itself. Keys
// must be well formed, at most one a code, the decoder at rest once the delay has passed; input
// without Esc must keep each ASCII byte and terminfo key as its own key, and its UTF-8 characters.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "console/utf8.hpp"
#include "fuzz_check.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace {

using namespace brelko;
using fuzzing::require;

constexpr std::uint8_t kDelayPassed = 0xFF;
constexpr std::uint8_t kTerminfoKey = 0xFE;
constexpr int kCtrlLeftCode = KEY_MAX + 1;
constexpr int kCtrlRightCode = KEY_MAX + 2;
constexpr int kCtrlEndCode = KEY_MAX + 3;

struct TerminfoCase {
    int code;
    Key key;
};

const TerminfoCase kTerminfoCases[] = {
    {KEY_LEFT, Key::of(KeyCode::Left)},
    {KEY_RIGHT, Key::of(KeyCode::Right)},
    {KEY_UP, Key::of(KeyCode::Up)},
    {KEY_DOWN, Key::of(KeyCode::Down)},
    {KEY_HOME, Key::of(KeyCode::Home)},
    {KEY_END, Key::of(KeyCode::End)},
    {KEY_DC, Key::of(KeyCode::Delete)},
    {KEY_IC, Key::of(KeyCode::Insert)},
    {KEY_BACKSPACE, Key::of(KeyCode::Backspace)},
    {KEY_ENTER, Key::of(KeyCode::Enter)},
    {kCtrlLeftCode, Key::of(KeyCode::CtrlLeft)},
    {kCtrlRightCode, Key::of(KeyCode::CtrlRight)},
    {kCtrlEndCode, Key::of(KeyCode::CtrlEnd)},
    {KEY_F(1), Key::of(KeyCode::NoCharacter)},
    {KEY_NPAGE, Key::of(KeyCode::NoCharacter)},
    {KEY_MAX + 9, Key::of(KeyCode::NoCharacter)},  // above KEY_MAX but never bound
};

// The keys of bytes below 128 other than Esc, one a byte.
Key keyOfAsciiByte(unsigned char c)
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
    return Key::printable(c);
}

void checkKey(const Key& key)
{
    if (key.code == KeyCode::Character) {
        const char32_t c = key.character;
        require(!isControlCharacter(c), "a character key is printable");
        require(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF), "a character key is a valid code point");
    } else if (key.code == KeyCode::Control) {
        const char32_t c = key.character;
        require(c < 32 && c != 8 && c != 9 && c != 10 && c != 13 && c != 27,
                "a control key has a control code of its own");
    } else {
        require(key.character == 0, "a key without a character has none");
    }
}

// What non-ASCII bytes may give: a character from U+00A0, or a key without a character.
bool fromNonAscii(const Key& key)
{
    return key.code == KeyCode::NoCharacter || (key.code == KeyCode::Character && key.character >= 0x80);
}

bool sameWithoutNonAscii(const std::vector<Key>& a, const std::vector<Key>& b)
{
    auto i = a.begin();
    auto j = b.begin();
    for (;;) {
        while (i != a.end() && fromNonAscii(*i)) ++i;
        while (j != b.end() && fromNonAscii(*j)) ++j;
        if (i == a.end() || j == b.end()) return i == a.end() && j == b.end();
        if (*i++ != *j++) return false;
    }
}

// The printable characters beyond ASCII in order; U+FFFD is left out, since decodeUtf8 gives
// it for every bad byte.
std::u32string charactersBeyondAscii(const std::vector<Key>& keys)
{
    std::u32string characters;
    for (const Key& key : keys)
        if (key.code == KeyCode::Character && key.character >= 0xA0 && key.character != kReplacementCharacter)
            characters.push_back(key.character);
    return characters;
}

std::u32string charactersBeyondAscii(const std::string& bytes)
{
    std::u32string characters;
    for (char32_t c : decodeUtf8(bytes))
        if (c >= 0xA0 && c != kReplacementCharacter) characters.push_back(c);
    return characters;
}

// One decoder and one set of buffers for the process, so that once grown a run allocates
// nothing; discard() makes the decoder as new at the start of each run.
struct Run {
    KeyDecoder decoder{KeyTable(
        {{kCtrlLeftCode, KeyCode::CtrlLeft}, {kCtrlRightCode, KeyCode::CtrlRight}, {kCtrlEndCode, KeyCode::CtrlEnd}})};
    std::vector<Key> keys;
    // What the events held, for the properties that depend on it.
    std::size_t codes = 0;
    bool hasEsc = false;
    bool allAscii = true;
    bool onlyBytes = true;
    std::string bytes;
    std::vector<Key> plainKeys;  // the keys of the ASCII bytes and terminfo keys, in order

    void reset()
    {
        decoder.discard();
        keys.clear();
        codes = 0;
        hasEsc = false;
        allAscii = true;
        onlyBytes = true;
        bytes.clear();
        plainKeys.clear();
    }

    void takeKeys()
    {
        while (const std::optional<Key> key = decoder.takeKey()) keys.push_back(*key);
        require(keys.size() <= codes, "no code gives more than one key");
    }

    void delayPassed()
    {
        onlyBytes = false;
        decoder.delayPassed();
        takeKeys();
    }

    void terminfoKey(const TerminfoCase& key)
    {
        onlyBytes = false;
        ++codes;
        plainKeys.push_back(key.key);
        decoder.feed(InputCode::ofTerminfoKey(key.code));
        takeKeys();
    }

    void byte(std::uint8_t byte)
    {
        ++codes;
        bytes.push_back(static_cast<char>(byte));
        hasEsc = hasEsc || byte == 0x1b;
        allAscii = allAscii && byte < 0x80;
        if (byte < 0x80 && byte != 0x1b) plainKeys.push_back(keyOfAsciiByte(byte));
        decoder.feed(InputCode::ofByte(byte));
        takeKeys();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Run run;
    run.reset();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == kDelayPassed) {
            run.delayPassed();
        } else if (data[i] == kTerminfoKey) {
            if (++i < size) run.terminfoKey(kTerminfoCases[data[i] % std::size(kTerminfoCases)]);
        } else {
            run.byte(data[i]);
        }
    }
    // Each delay ends the sequence begun; the codes read again after an Esc may begin another.
    for (std::size_t delays = 0; run.decoder.midSequence(); ++delays) {
        require(delays <= run.codes, "the delay passing again and again ends every sequence");
        run.delayPassed();
    }
    for (const Key& key : run.keys) checkKey(key);

    const Key end = Key::control(0x1d);
    run.decoder.feed(InputCode::ofByte(0x1d));
    require(run.decoder.takeKey() == end && !run.decoder.takeKey() && !run.decoder.midSequence(),
            "the key typed after the input is its own");

    if (run.hasEsc) return 0;
    if (run.allAscii) {
        require(run.keys == run.plainKeys, "each ASCII byte and terminfo key is its own key");
        return 0;
    }
    require(sameWithoutNonAscii(run.keys, run.plainKeys),
            "bytes beyond ASCII swallow no ASCII byte and no terminfo key");
    if (run.onlyBytes)
        require(charactersBeyondAscii(run.keys) == charactersBeyondAscii(run.bytes),
                "the characters beyond ASCII are those of the UTF-8 text");
    return 0;
}
