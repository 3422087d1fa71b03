// The key decoder on what a terminal delivers: bytes, keys the terminfo entry names, and the
// Esc delay passing. Each row is one sequence of these and the keys it must give, so that
// malformed input costs one key and never the keys typed after it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "console/utf8.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace brelko {

void PrintTo(const Key& key, std::ostream* out)
{
    *out << "{code " << static_cast<int>(key.code) << ", U+" << std::hex << static_cast<unsigned>(key.character)
         << std::dec << "}";
}

namespace {

// The codes ncurses gives the extended keys at run time are above KEY_MAX.
constexpr int kCtrlLeftCode = KEY_MAX + 1;
constexpr int kCtrlRightCode = KEY_MAX + 2;
constexpr int kCtrlEndCode = KEY_MAX + 3;

KeyDecoder decoderWithExtendedKeys()
{
    return KeyDecoder(KeyTable(
        {{kCtrlLeftCode, KeyCode::CtrlLeft}, {kCtrlRightCode, KeyCode::CtrlRight}, {kCtrlEndCode, KeyCode::CtrlEnd}}));
}

struct Step {
    enum Kind { Bytes, TerminfoKey, Delay } kind;
    std::string bytes;
    int code;
};

Step typed(std::string bytes) { return {Step::Bytes, std::move(bytes), 0}; }
Step terminfo(int code) { return {Step::TerminfoKey, {}, code}; }
const Step kDelay{Step::Delay, {}, 0};

std::vector<Key> run(KeyDecoder& decoder, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == Step::Delay) decoder.delayPassed();
        if (step.kind == Step::TerminfoKey) decoder.feed(InputCode::ofTerminfoKey(step.code));
        if (step.kind == Step::Bytes)
            for (unsigned char byte : step.bytes) decoder.feed(InputCode::ofByte(byte));
    }
    std::vector<Key> keys;
    while (const std::optional<Key> key = decoder.takeKey()) keys.push_back(*key);
    return keys;
}

Key chr(char32_t c) { return Key::printable(c); }
Key ctrl(char letter) { return Key::control(static_cast<char32_t>(letter - '@')); }
Key key(KeyCode code) { return Key::of(code); }
const Key kEscape = Key::of(KeyCode::Escape);
const Key kNone = Key::of(KeyCode::NoCharacter);
const Key kAlt = Key::of(KeyCode::Alt);
const Key kBad = Key::printable(0xFFFD);

struct DecodeCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Key> keys;
};

const DecodeCase kDecodeCases[] = {
    // Bytes below 128.
    {"letters, digits, blank and punctuation", {typed("aZ9 ~")}, {chr('a'), chr('Z'), chr('9'), chr(' '), chr('~')}},
    {"Enter is CR", {typed("\r")}, {key(KeyCode::Enter)}},
    {"Ctrl-J is Ctrl-Enter", {typed("\n")}, {key(KeyCode::CtrlEnter)}},
    {"Tab", {typed("\t")}, {key(KeyCode::Tab)}},
    {"Backspace as Ctrl-H and as DEL", {typed("\x08\x7f")}, {key(KeyCode::Backspace), key(KeyCode::Backspace)}},
    {"Ctrl with a letter", {typed("\x01\x03\x14\x1a")}, {ctrl('A'), ctrl('C'), ctrl('T'), ctrl('Z')}},
    {"NUL and the controls above Ctrl-Z",
     {typed(std::string("\0\x1c\x1f", 3))},
     {Key::control(0), Key::control(0x1c), Key::control(0x1f)}},

    // The Esc key: only the delay, or a control code that cannot continue a sequence, makes it one.
    {"Esc alone gives nothing before the delay", {typed("\x1b")}, {}},
    {"Esc alone, then the delay", {typed("\x1b"), kDelay}, {kEscape}},
    {"the delay with nothing begun", {kDelay}, {}},
    {"Esc, the delay, then a letter", {typed("\x1b"), kDelay, typed("y")}, {kEscape, chr('y')}},
    {"Esc then Enter", {typed("\x1b\r")}, {kEscape, key(KeyCode::Enter)}},
    {"Esc then Ctrl-C", {typed("\x1b\x03")}, {kEscape, ctrl('C')}},
    {"Esc twice, then the delay", {typed("\x1b\x1b"), kDelay}, {kEscape, kEscape}},
    {"Esc then DEL, the key after the last printable one", {typed("\x1b\x7f")}, {kEscape, key(KeyCode::Backspace)}},

    // A key within the delay after Esc is that key with Alt: one key, no character.
    {"Alt with a letter", {typed("\x1by")}, {kAlt}},
    {"Alt with a digit, then the digit",
     {typed("\x1b"
            "11")},
     {kAlt, chr('1')}},
    {"Alt with a capital and with a blank", {typed("\x1bY\x1b ")}, {kAlt, kAlt}},
    {"Alt with a key of the entry", {typed("\x1b"), terminfo(KEY_LEFT)}, {kAlt}},
    {"Alt with a character",
     {typed("\x1b\xc3\xa9"
            "a")},
     {kAlt, chr('a')}},
    {"Alt with a bracket, cut by the delay", {typed("\x1b["), kDelay}, {kAlt}},
    {"Alt with a broken character",
     {typed("\x1b\xc3"
            "A")},
     {kEscape, kBad, chr('A')}},

    // Keys of the terminfo entry, and the extended keys with the codes given at construction.
    {"the keys of the entry",
     {terminfo(KEY_LEFT), terminfo(KEY_RIGHT), terminfo(KEY_UP), terminfo(KEY_DOWN), terminfo(KEY_HOME),
      terminfo(KEY_END), terminfo(KEY_DC), terminfo(KEY_IC), terminfo(KEY_BACKSPACE), terminfo(KEY_ENTER)},
     {key(KeyCode::Left), key(KeyCode::Right), key(KeyCode::Up), key(KeyCode::Down), key(KeyCode::Home),
      key(KeyCode::End), key(KeyCode::Delete), key(KeyCode::Insert), key(KeyCode::Backspace), key(KeyCode::Enter)}},
    {"function keys and pages have no character",
     {terminfo(KEY_F(1)), terminfo(KEY_NPAGE), terminfo(KEY_PPAGE)},
     {kNone, kNone, kNone}},
    {"the extended keys",
     {terminfo(kCtrlLeftCode), terminfo(kCtrlRightCode), terminfo(kCtrlEndCode)},
     {key(KeyCode::CtrlLeft), key(KeyCode::CtrlRight), key(KeyCode::CtrlEnd)}},
    {"a code above KEY_MAX that was not given", {terminfo(KEY_MAX + 9)}, {kNone}},

    // UTF-8 characters.
    {"two bytes", {typed("\xc3\xa9")}, {chr(U'é')}},
    {"three bytes", {typed("\xe2\x82\xac")}, {chr(U'€')}},
    {"four bytes", {typed("\xf0\x9f\x98\x80")}, {chr(U'\U0001F600')}},
    {"the highest code point", {typed("\xf4\x8f\xbf\xbf")}, {chr(U'\U0010FFFF')}},
    // Each lead byte range at both its ends, and the code points next to the forms refused below.
    {"the last lead byte of two", {typed("\xdf\xbf")}, {chr(0x7FF)}},
    {"the first lead byte of three", {typed("\xe0\xa0\x80")}, {chr(0x800)}},
    {"the last code point before the surrogates", {typed("\xed\x9f\xbf")}, {chr(0xD7FF)}},
    {"the first code point after the surrogates", {typed("\xee\x80\x80")}, {chr(0xE000)}},
    {"the last lead byte of three", {typed("\xef\x80\x80\xef\xbf\xbf")}, {chr(0xF000), chr(0xFFFF)}},
    {"the first lead byte of four", {typed("\xf0\x90\x80\x80")}, {chr(0x10000)}},
    {"the first character after the C1 controls", {typed("\xc2\xa0")}, {chr(0xA0)}},
    {"a character delivered byte by byte", {typed("\xe2"), typed("\x82"), typed("\xac")}, {chr(U'€')}},
    {"characters among letters", {typed("a\xc3\xa9z")}, {chr('a'), chr(U'é'), chr('z')}},

    // Malformed UTF-8: U+FFFD for each bad byte, and the keys after it kept.
    {"a lone continuation byte",
     {typed("A\x80"
            "B")},
     {chr('A'), kBad, chr('B')}},
    {"bytes that never start a character",
     {typed("\xc0\xc1\xf5\xff"
            "A")},
     {kBad, kBad, kBad, kBad, chr('A')}},
    {"a lead byte before a letter",
     {typed("\xc3"
            "A")},
     {kBad, chr('A')}},
    {"a lead byte before Enter", {typed("\xc3\r")}, {kBad, key(KeyCode::Enter)}},
    {"a lead byte before Esc", {typed("\xc3\x1b"), kDelay, typed("x")}, {kBad, kEscape, chr('x')}},
    {"a lead byte before a key of the entry", {typed("\xc3"), terminfo(KEY_LEFT)}, {kBad, key(KeyCode::Left)}},
    {"a lead byte before another character", {typed("\xc3\xc3\xa9")}, {kBad, chr(U'é')}},
    {"a character cut by the delay", {typed("\xe2\x82"), kDelay, typed("A")}, {kBad, kBad, chr('A')}},
    {"the rest of a character after the delay", {typed("\xe2\x82"), kDelay, typed("\xac")}, {kBad, kBad, kBad}},
    {"an overlong form of two bytes",
     {typed("\xc0\xaf"
            "A")},
     {kBad, kBad, chr('A')}},
    {"an overlong form of three bytes",
     {typed("\xe0\x80\x80"
            "A")},
     {kBad, kBad, kBad, chr('A')}},
    {"an overlong form of four bytes",
     {typed("\xf0\x80\x80\x80"
            "A")},
     {kBad, kBad, kBad, kBad, chr('A')}},
    {"the first surrogate",
     {typed("\xed\xa0\x80"
            "A")},
     {kBad, kBad, kBad, chr('A')}},
    {"the last surrogate",
     {typed("\xed\xbf\xbf"
            "A")},
     {kBad, kBad, kBad, chr('A')}},
    {"beyond U+10FFFF",
     {typed("\xf4\x90\x80\x80"
            "A")},
     {kBad, kBad, kBad, kBad, chr('A')}},

    // C1 controls, encoded as characters, have no character.
    {"C1 controls", {typed("\xc2\x80\xc2\x85\xc2\x9b\xc2\x9f")}, {kNone, kNone, kNone, kNone}},

    // Sequences the entry does not name: one key without a character.
    {"a function key unknown to the entry", {typed("\x1b[15~")}, {kNone}},
    {"an SS3 key unknown to the entry", {typed("\x1bOP")}, {kNone}},
    {"a modified key unknown to the entry", {typed("\x1b[1;9Z")}, {kNone}},
    {"a cursor key the entry names, arrived as bytes", {typed("\x1b[A")}, {kNone}},
    {"keys after an unknown sequence are kept", {typed("\x1b[25~ab")}, {kNone, chr('a'), chr('b')}},

    // The terminal's answers to a query, come too late for it, are dropped.
    {"device attributes", {typed("\x1b[?62;4c")}, {}},
    {"a window report", {typed("\x1b[4;600;800t")}, {}},
    {"an application string", {typed("\x1b_Gi=31;OK\x1b\\")}, {}},
    {"keys around an answer are kept",
     {typed("a\x1b[?62c"
            "b")},
     {chr('a'), chr('b')}},

    // A sequence cut off: the Esc key, then what came after it as keys of their own.
    {"cut in the parameters by the delay", {typed("\x1b[1;"), kDelay}, {kEscape, chr('['), chr('1'), chr(';')}},
    {"cut in the parameters, the rest after the delay",
     {typed("\x1b[1"), kDelay, typed("D")},
     {kEscape, chr('['), chr('1'), chr('D')}},
    {"an SS3 cut by the delay is Alt with O", {typed("\x1bO"), kDelay}, {kAlt}},
    {"an application string cut by the delay", {typed("\x1b_Gi"), kDelay}, {kEscape, chr('_'), chr('G'), chr('i')}},
    {"broken off by a key of the entry",
     {typed("\x1b[1"), terminfo(KEY_LEFT)},
     {kEscape, chr('['), chr('1'), key(KeyCode::Left)}},
    {"broken off by a character", {typed("\x1b[1\xc3\xa9")}, {kEscape, chr('['), chr('1'), chr(U'é')}},
    {"broken off by a control byte", {typed("\x1b[1;\x03")}, {kEscape, chr('['), chr('1'), chr(';'), ctrl('C')}},
    {"an Esc read again begins a sequence of its own", {typed("\x1b[\x1b[25~")}, {kEscape, chr('['), kNone}},
    {"codes read again are decoded as new ones", {typed("\x1b_\x1b[A"), kDelay}, {kEscape, chr('_'), kNone}},
    {"an Esc read again after the delay waits for the delay in its turn",
     {typed("\x1b_\x1b["), kDelay},
     {kEscape, chr('_')}},
    {"the delay passing twice", {typed("\x1b_\x1b["), kDelay, kDelay}, {kEscape, chr('_'), kAlt}},
};

TEST(KeyDecoder, KeysOfEachSequence)
{
    for (const DecodeCase& c : kDecodeCases) {
        KeyDecoder decoder = decoderWithExtendedKeys();
        EXPECT_EQ(run(decoder, c.steps), c.keys) << c.name;
    }
}

// Text that is not valid UTF-8 reads as decodeUtf8 reads it everywhere else: each bad byte U+FFFD.
TEST(KeyDecoder, BadBytesGiveTheCharactersOfDecodedText)
{
    const std::string texts[] = {
        "A\xe9"
        "B",
        "\xe2\x82"
        "A",
        "\xc3\xc3\xa9",
        "\xf0\x9f\x98"
        "x",
        "\xed\xbf\xbf\xee\x80\x80",
        "\xf8\x88\x80\x80\x80",
        "\xc2\xa0\xbf\xdf",
        "\xe0\xa0\x80\xe0\x9f\xbf",
    };
    for (const std::string& text : texts) {
        KeyDecoder decoder;
        std::vector<Key> expected;
        for (const char32_t c : decodeUtf8(text)) expected.push_back(chr(c));
        EXPECT_EQ(run(decoder, {typed(text), kDelay}), expected) << ::testing::PrintToString(text);
    }
}

// A terminal with a meta key, in a locale that is not UTF-8, sets the high bit for Alt.
TEST(KeyDecoder, HighBitIsAltWhereTheTerminalSendsMetaSo)
{
    const DecodeCase cases[] = {
        {"Alt with a letter", {typed("\xf9")}, {kAlt}},
        {"among letters",
         {typed("a\xe9"
                "b")},
         {chr('a'), kAlt, chr('b')}},
        {"a UTF-8 character is two keys with Alt", {typed("\xc3\xa9")}, {kAlt, kAlt}},
        {"after Esc", {typed("\x1b\xf9")}, {kEscape, kAlt}},
        {"Alt with a letter as Esc and the letter", {typed("\x1by")}, {kAlt}},
    };
    for (const DecodeCase& c : cases) {
        KeyDecoder decoder(KeyTable{}, true);
        EXPECT_EQ(run(decoder, c.steps), c.keys) << c.name;
    }
}

TEST(KeyDecoder, WithoutExtendedKeysTheirCodesHaveNoCharacter)
{
    KeyDecoder decoder;
    EXPECT_EQ(run(decoder, {terminfo(kCtrlLeftCode), terminfo(KEY_LEFT)}),
              (std::vector<Key>{kNone, key(KeyCode::Left)}));
}

// An ESC and 255 more bytes still incomplete are the Esc key and the keys of those bytes.
TEST(KeyDecoder, ASequenceEndsAtItsLongest)
{
    KeyDecoder decoder = decoderWithExtendedKeys();
    EXPECT_EQ(run(decoder, {typed("\x1b_" + std::string(253, 'a'))}), std::vector<Key>{});
    EXPECT_TRUE(decoder.midSequence());
    std::vector<Key> expected{kEscape, chr('_')};
    expected.insert(expected.end(), 254, chr('a'));
    EXPECT_EQ(run(decoder, {typed("a")}), expected);
    EXPECT_FALSE(decoder.midSequence());
}

struct WaitCase {
    const char* name;
    std::string bytes;
    bool midSequence;
};

TEST(KeyDecoder, WaitsForTheDelayOnlyInsideASequence)
{
    const WaitCase cases[] = {
        {"nothing typed", "", false},
        {"a letter", "a", false},
        {"Esc", "\x1b", true},
        {"a sequence begun", "\x1b[1;", true},
        {"an unknown key ended", "\x1b[25~", false},
        {"an Esc read again", "\x1b\x1b", true},
        {"a lead byte", "\xc3", true},
        {"the first lead byte", "\xc2", true},
        {"the byte below it", "\xc1", false},
        {"the last lead byte", "\xf4", true},
        {"the byte above it", "\xf5", false},
        {"two bytes of three", "\xe2\x82", true},
        {"a character ended", "\xe2\x82\xac", false},
    };
    for (const WaitCase& c : cases) {
        KeyDecoder decoder = decoderWithExtendedKeys();
        run(decoder, {typed(c.bytes)});
        EXPECT_EQ(decoder.midSequence(), c.midSequence) << c.name;
        run(decoder, {kDelay});
        EXPECT_FALSE(decoder.midSequence()) << c.name << ": after the delay";
    }
}

// Keys decoded and not taken go as well: the Alt key that "x" after an Esc makes.
TEST(KeyDecoder, DiscardForgetsTheSequenceBegunAndTheKeysNotTaken)
{
    for (const char* begun : {"\x1b[1;", "\xe2\x82", "\x1b_Gi", "\x1bx", "ab"}) {
        KeyDecoder decoder = decoderWithExtendedKeys();
        for (const char byte : std::string(begun)) decoder.feed(InputCode::ofByte(static_cast<unsigned char>(byte)));
        decoder.discard();
        EXPECT_FALSE(decoder.midSequence()) << begun;
        EXPECT_EQ(run(decoder, {typed("A"), kDelay}), std::vector<Key>{chr('A')}) << begun;
    }
}

}  // namespace
}  // namespace brelko
