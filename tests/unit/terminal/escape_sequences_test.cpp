// What the terminal front end makes of escape sequences that ncurses gives back byte by byte:
// answers to the graphics query, keys the terminfo entry does not name, and the Esc key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/terminal/escape_sequences.hpp"

namespace brelko {
namespace {

// One row: the input, which starts with an Esc, and the kind and length the scan must report for
// the sequence at its front.
struct ScanCase {
    const char* name;
    std::string bytes;
    SequenceKind kind;
    // Bytes that belong to the sequence, its Esc included. An answer or a key runs through its
    // last byte, so "\x1b[1;9Zab" gives 6 of its 8 bytes. An incomplete one spans the whole input,
    // and NotASequence covers the Esc alone, which leaves the bytes after it to be read on their
    // own.
    std::size_t length;
};

// Rows come in near pairs that fix the borders between kinds: "\x1b[?62;4;22c" is an answer while
// "\x1b[1c" is a key, and '@' and '~' end a sequence while DEL, one above '~', breaks it.
TEST(EscapeSequences, ScanOfTheSequenceAtTheStart)
{
    // A \x escape swallows every hex digit after it, so a new row with a digit or a letter from a
    // to f right behind \x1b needs its literal split in two.
    const ScanCase cases[] = {
        {"device attributes", "\x1b[?62;4;22cxyz", SequenceKind::Answer, 11},
        {"cell size report", "\x1b[6;20;10t", SequenceKind::Answer, 10},
        {"kitty answer", "\x1b_Gi=31;OK\x1b\\q", SequenceKind::Answer, 12},
        {"version answer", "\x1bP>|XTerm(379)\x1b\\q", SequenceKind::Answer, 16},
        {"version answer not ended", "\x1bP>|XTe", SequenceKind::Incomplete, 7},
        {"function key unknown to the entry", "\x1b[25~", SequenceKind::UnknownKey, 5},
        {"modified key unknown to the entry", "\x1b[1;9Zab", SequenceKind::UnknownKey, 6},
        {"key with intermediate byte", "\x1b[5 q", SequenceKind::UnknownKey, 5},
        {"the first final byte, @", "\x1b[2@x", SequenceKind::UnknownKey, 4},
        {"the last final byte, ~", "\x1b[~x", SequenceKind::UnknownKey, 3},
        {"SS3 key", "\x1bOz", SequenceKind::UnknownKey, 3},
        {"c without the private marker is a key", "\x1b[1c", SequenceKind::UnknownKey, 4},
        {"Esc then a letter", "\x1bx", SequenceKind::NotASequence, 1},
        {"Esc twice", "\x1b\x1b[A", SequenceKind::NotASequence, 1},
        {"control byte inside", "\x1b[1;\x03", SequenceKind::NotASequence, 1},
        {"SS3 then a control byte", "\x1bO\r", SequenceKind::NotASequence, 1},
        {"lone Esc", "\x1b", SequenceKind::Incomplete, 1},
        {"cut after the bracket", "\x1b[", SequenceKind::Incomplete, 2},
        {"cut in the parameters", "\x1b[1;5", SequenceKind::Incomplete, 5},
        {"application string not ended", "\x1b_Gi=31;O", SequenceKind::Incomplete, 9},
        {"the last intermediate byte", "\x1b[5/q", SequenceKind::UnknownKey, 5},
        {"the first and last parameter bytes", "\x1b[0?~", SequenceKind::UnknownKey, 5},
        {"DEL is no final byte", "\x1b[1\x7f", SequenceKind::NotASequence, 1},
    };
    for (const ScanCase& c : cases) {
        const SequenceScan scan = scanSequence(c.bytes);
        EXPECT_EQ(scan.kind, c.kind) << c.name;
        EXPECT_EQ(scan.length, c.length) << c.name;
    }
}

struct SplitCase {
    const char* name;
    std::string bytes;
    std::string typed;  // what is left once the answers are taken out
    // True only where a finished ESC [ ? ... c occurs in the bytes; the same reply cut off before
    // its c, or "\x1b[4c" without the '?', gives false.
    bool deviceAttributes;
};

// A key table for an entry that leaves every form free, except ESC [ A, which it binds.
const KeyTable kEveryFormButCursorUp(std::map<int, KeyCode>{},
                                     [](std::string_view sequence) { return sequence == "\x1b[A"; });

// Rebuilds the input without the bytes flagged as answers, keeping the order of the rest.
std::string typedPart(const std::string& bytes)
{
    // One flag for each input byte, true for a byte to drop. The table matters here: "\x1bOH" is a
    // form it takes and stays, while "\x1b[A" is bound by the entry and goes.
    const std::vector<bool> answers = answerBytes(bytes, kEveryFormButCursorUp);
    std::string typed;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!answers[i]) typed += bytes[i];
    return typed;
}

// Cut-off sequences are dropped too: "x\x1b[?63;1;2;4" leaves just "x". An Esc directly before an
// answer, or last in the input, stays as a typed key.
TEST(EscapeSequences, AnswersToldApartFromTypedKeys)
{
    const SplitCase cases[] = {
        {"answers only", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;4c", "", true},
        {"version among the answers", "a\x1bP>|kitty(0.26.5)\x1b\\b\x1b[?62;c", "ab", true},
        {"keys before, between and after", "a\x1b[6;20;10tb\x1b[?62;c\rc", "ab\rc", true},
        {"Esc key before the answers", "\x1b\x1b[?1;2c", "\x1b", true},
        {"Esc key last", "\x1b[?1;2c\x1b", "\x1b", true},
        {"garbage sequence", "\x1b[?;4;xq", "q", false},
        {"answer cut off", "x\x1b[?63;1;2;4", "x", false},
        {"application string cut off", "x\x1b_Gi=31;OK", "x", false},
        {"no answer", "hello", "hello", false},
        {"device class 4 without marker", "\x1b[4c", "", false},
        {"forms of keys the table takes, among the answers", "\x1bOH\x1b[?62;4c\x1b[1;5D", "\x1bOH\x1b[1;5D", true},
        {"a form the entry binds, come as bytes", "\x1b[?62;4c\x1b[A", "", true},
        {"a key of no form", "\x1b[15~\x1b[?62;4c", "", true},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(typedPart(c.bytes), c.typed) << c.name;
        // Asked of the raw bytes without a key table, so keys around the reply make no difference.
        EXPECT_EQ(deviceAttributesAnswered(c.bytes), c.deviceAttributes) << c.name;
    }
}

}  // namespace
}  // namespace brelko
