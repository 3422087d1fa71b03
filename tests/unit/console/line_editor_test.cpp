// The line editor's key table, driven by key scripts: the resulting line, cursor, insert
// mode and outcome; the 255-character limit; word moves; a long random run of keys that
// must keep the line valid.
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/utf8.hpp"

namespace brelko {
namespace {

// A key script: characters are typed as they stand, "{Name}" is a key without a character.
std::vector<Key> keysOf(const std::string& script)
{
    // The table is built on the first call and kept, as each test row and word case comes through
    // here. Keys made with Key::control carry the control code itself: 1 for Ctrl-A, 20 for
    // Ctrl-T, 26 for Ctrl-Z.
    static const std::map<std::string, Key> named = {
        {"Enter", Key::of(KeyCode::Enter)},
        {"BS", Key::of(KeyCode::Backspace)},
        {"Del", Key::of(KeyCode::Delete)},
        {"Left", Key::of(KeyCode::Left)},
        {"Right", Key::of(KeyCode::Right)},
        {"Up", Key::of(KeyCode::Up)},
        {"Down", Key::of(KeyCode::Down)},
        {"Home", Key::of(KeyCode::Home)},
        {"End", Key::of(KeyCode::End)},
        {"CLeft", Key::of(KeyCode::CtrlLeft)},
        {"CRight", Key::of(KeyCode::CtrlRight)},
        {"CEnd", Key::of(KeyCode::CtrlEnd)},
        {"Esc", Key::of(KeyCode::Escape)},
        {"Ins", Key::of(KeyCode::Insert)},
        {"Tab", Key::of(KeyCode::Tab)},
        {"Break", Key::of(KeyCode::Break)},
        {"CEnter", Key::of(KeyCode::CtrlEnter)},
        {"NoChar", Key::of(KeyCode::NoCharacter)},
        {"Ctrl-A", Key::control(1)},
        {"Ctrl-T", Key::control(20)},
        {"Ctrl-Z", Key::control(26)},
    };
    std::vector<Key> keys;
    // Decoding first makes one key of each code point, so the three bytes of "€" count as one
    // typed character.
    const std::u32string text = decodeUtf8(script);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'{') {
            keys.push_back(Key::printable(text[i]));
            continue;
        }
        // A brace always opens a key name, so a script cannot type '{' itself. In "abc{Left}" the
        // brace is at 3 and its partner at 8, substr(4, 4) gives "Left", and the loop goes on at
        // 9.
        const std::size_t close = text.find(U'}', i);
        const std::string name = encodeUtf8(text.substr(i + 1, close - i - 1));
        // at() throws for a name that is not in the table, so a misspelt key fails the test
        // instead of being skipped.
        keys.push_back(named.at(name));
        i = close;
    }
    return keys;
}

// Applies the keys and gives the outcome of the last one.
EditOutcome run(LineEditor& editor, const std::vector<Key>& keys)
{
    // An empty script leaves the editor untouched and counts as Continue.
    EditOutcome outcome = EditOutcome::Continue;
    for (const Key& key : keys) outcome = editor.apply(key);
    return outcome;
}

// Turns an outcome into a word, so that a failed comparison prints "Beep" rather than a number.
// The switch has no default label, which lets the compiler warn when an enumerator is added
// without a name here.
const char* nameOf(EditOutcome outcome)
{
    switch (outcome) {
    case EditOutcome::Continue: return "Continue";
    case EditOutcome::Finished: return "Finished";
    case EditOutcome::Beep: return "Beep";
    case EditOutcome::Break: return "Break";
    }
    return "?";
}

// One row of the key table: the script goes to a new editor, and the other fields are the state it
// must leave. The cursor counts characters from 0, not bytes, so "Stahl Ü—€" ends at 9.
struct ScriptCase {
    const char* name;
    std::string script;
    std::string line;
    std::size_t cursor;
    bool insert;
    EditOutcome last;
};

TEST(LineEditor, StartsEmptyWithInsertOff)
{
    // Declared const so that the test also needs the three getters to be const members.
    const LineEditor editor;
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.cursor(), 0u);
    EXPECT_FALSE(editor.insertMode());
}

TEST(LineEditor, KeyTable)
{
    using O = EditOutcome;
    // The widest step a Tab makes, from one multiple of 8 to the next.
    const std::string eight(8, ' ');
    // With insert off a character replaces the one under the cursor: "abc{Left}{Left}X" moves from
    // 3 to 1, X takes the place of b, and the cursor ends at 2. Tab types blanks up to the next
    // multiple of 8 under the same rule: from 1 in "abcdefghij" seven blanks cover b to h and
    // leave "ij". The insert column matters as much as the text: Backspace, Del, Tab and Ctrl-T
    // keep the mode, while the cursor keys, Enter, Esc and Ctrl-End switch it off.
    const ScriptCase cases[] = {
        {"typing", "abc", "abc", 3, false, O::Continue},
        {"typing not ASCII", "Stahl Ü—€", "Stahl Ü—€", 9, false, O::Continue},
        {"replace under cursor", "abc{Left}{Left}X", "aXc", 2, false, O::Continue},
        {"replace then extend", "ab{Home}xyz", "xyz", 3, false, O::Continue},
        {"insert mode inserts", "abc{Home}{Ins}XY", "XYabc", 2, true, O::Continue},
        {"Ins toggles back", "ab{Ins}{Ins}{Home}X", "Xb", 1, false, O::Continue},
        {"Enter with cursor inside", "abc{Home}{Enter}", "abc", 0, false, O::Finished},
        {"Enter switches insert off", "{Ins}a{Enter}", "a", 1, false, O::Finished},
        {"Backspace at end", "abc{BS}", "ab", 2, false, O::Continue},
        {"Backspace inside", "abcd{Left}{Left}{BS}", "acd", 1, false, O::Continue},
        {"Backspace at start deletes under cursor", "abc{Home}{BS}", "bc", 0, false, O::Continue},
        {"Backspace on empty line", "{BS}", "", 0, false, O::Continue},
        {"Backspace keeps insert", "ab{Ins}{BS}", "a", 1, true, O::Continue},
        {"Del under cursor", "abc{Left}{Left}{Del}", "ac", 1, false, O::Continue},
        {"Del at end", "abc{Del}", "abc", 3, false, O::Continue},
        {"Del keeps insert", "abc{Home}{Ins}{Del}", "bc", 0, true, O::Continue},
        {"Left at start", "{Left}", "", 0, false, O::Continue},
        {"Left switches insert off", "ab{Ins}{Left}", "ab", 1, false, O::Continue},
        {"Right inside", "abc{Home}{Right}", "abc", 1, false, O::Continue},
        {"Right at end adds blanks", "ab{Right}{Right}c", "ab  c", 5, false, O::Continue},
        {"Right switches insert off", "{Ins}{Right}", " ", 1, false, O::Continue},
        {"Home", "abc{Home}", "abc", 0, false, O::Continue},
        {"Home switches insert off", "abc{Ins}{Home}", "abc", 0, false, O::Continue},
        {"End", "abc{Home}{Ins}{End}", "abc", 3, false, O::Continue},
        {"Ctrl-End deletes to end", "abcdef{Left}{Left}{Left}{CEnd}", "abc", 3, false, O::Continue},
        {"Ctrl-End from start", "abc{Home}{CEnd}", "", 0, false, O::Continue},
        {"Ctrl-End switches insert off", "abc{Ins}{CEnd}", "abc", 3, false, O::Continue},
        {"Esc erases line", "abc{Left}{Esc}", "", 0, false, O::Continue},
        {"Esc switches insert off", "abc{Ins}{Esc}x", "x", 1, false, O::Continue},
        {"word moves switch insert off", "ab cd{Ins}{CLeft}", "ab cd", 3, false, O::Continue},
        {"Tab from start", "{Tab}", eight, 8, false, O::Continue},
        {"Tab after three", "abc{Tab}x", "abc     x", 9, false, O::Continue},
        {"Tab on a multiple of 8", "abcdefgh{Tab}", "abcdefgh" + eight, 16, false, O::Continue},
        {"Tab replaces", "abcdefghij{Home}{Right}{Tab}", "a       ij", 8, false, O::Continue},
        {"Tab inserts and keeps insert", "ab{Home}{Ins}{Tab}", eight + "ab", 8, true, O::Continue},
        {"Break", "ab{Break}", "ab", 2, false, O::Break},
        {"Ctrl-Enter ignored", "ab{CEnter}", "ab", 2, false, O::Continue},
        {"Ctrl-T does nothing", "ab{Ins}{Ctrl-T}", "ab", 2, true, O::Continue},
        {"Ctrl-A beeps", "ab{Ctrl-A}", "ab", 2, false, O::Beep},
        {"Ctrl-Z beeps", "ab{Left}{Ctrl-Z}", "ab", 1, false, O::Beep},
        {"Up beeps", "ab{Up}", "ab", 2, false, O::Beep},
        {"Down beeps and switches insert off", "ab{Ins}{Down}", "ab", 2, false, O::Beep},
        {"key without character beeps", "ab{NoChar}", "ab", 2, false, O::Beep},
    };
    for (const ScriptCase& c : cases) {
        // A new editor for each row, since text, cursor and insert mode would otherwise carry over
        // into the next script.
        LineEditor editor;
        // Only the last key's outcome is compared; a beep from an earlier key would show just
        // through the state it leaves.
        const EditOutcome last = run(editor, keysOf(c.script));
        EXPECT_EQ(editor.text(), c.line) << c.name;
        EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
        EXPECT_EQ(editor.insertMode(), c.insert) << c.name;
        EXPECT_STREQ(nameOf(last), nameOf(c.last)) << c.name;
    }
}

TEST(LineEditor, CharacterKeysOfControlCodePointsAreRefused)
{
    // The ends of each refused range, with a few control codes between: 0 to 31, 127, 128 to 159,
    // the surrogates 0xD800 to 0xDFFF, and the first value above the last code point 0x10FFFF.
    const char32_t refused[] = {0, 7, 9, 10, 13, 27, 31, 127, 128, 155, 159, 0xD800, 0xDFFF, 0x110000};
    for (char32_t c : refused) {
        LineEditor editor;
        // The cursor stands on b with insert off, so a character taken by mistake would overwrite
        // b and move the cursor to 2; the two checks below would show either.
        run(editor, keysOf("ab{Left}"));
        // The cast gives the stream a plain number, because C++20 has no output of char32_t to a
        // char stream.
        EXPECT_EQ(editor.apply(Key::printable(c)), EditOutcome::Beep)
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_EQ(editor.text(), "ab") << "U+" << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_EQ(editor.cursor(), 1u) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
    // The neighbours just outside the refused ranges (32, 126, 160), then wider characters. U+FFFD
    // is an ordinary character here, and U+1F600 shows that one above 0xFFFF still takes a single
    // place in the line.
    const char32_t accepted[] = {32, 126, 160, 0xFC, 0x2014, 0xFFFD, 0x1F600};
    for (char32_t c : accepted) {
        LineEditor editor;
        EXPECT_EQ(editor.apply(Key::printable(c)), EditOutcome::Continue)
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_EQ(editor.line(), std::u32string(1, c)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
}

// Types `length` times 'a', which leaves the cursor at the end and insert off. The outcomes are
// dropped, so a length above the limit would give a shorter line without notice; the callers stay
// at 255 or below.
LineEditor editorWith(std::size_t length)
{
    LineEditor editor;
    for (std::size_t i = 0; i < length; ++i) editor.apply(Key::printable(U'a'));
    return editor;
}

TEST(LineEditor, LengthLimit)
{
    const std::size_t full = LineEditor::kMaxLength;
    // The rows below use 247, 248 and 250 as distances to this limit and would lose their meaning
    // with another one, hence the stop here.
    ASSERT_EQ(full, 255u);
    struct LimitCase {
        const char* name;
        std::size_t startLength;
        std::string script;
        std::size_t length;
        std::size_t cursor;
        EditOutcome last;
    };
    // A Tab near the limit heads for column 256, which cannot be reached. From 250 it wants six
    // blanks, five fit, and the sixth is refused with a beep; from 248 seven of eight fit. From
    // 247 a single blank reaches 248 and nothing is refused. Replacing never lengthens the line,
    // so a full line still takes a character or a Tab at its start.
    const LimitCase cases[] = {
        {"255th character typed", full - 1, "b", full, full, EditOutcome::Continue},
        {"256th character refused", full, "b", full, full, EditOutcome::Beep},
        {"insert into full line refused", full, "{Home}{Ins}b", full, 0, EditOutcome::Beep},
        {"replace in full line allowed", full, "{Home}b", full, 1, EditOutcome::Continue},
        {"Right adds the 255th blank", full - 1, "{Right}", full, full, EditOutcome::Continue},
        {"Right at end of full line refused", full, "{Right}", full, full, EditOutcome::Beep},
        {"Tab stops at the limit", 250, "{Tab}", full, full, EditOutcome::Beep},
        {"Tab of one blank", 247, "{Tab}", 248, 248, EditOutcome::Continue},
        {"Tab from a multiple of 8 near the limit", 248, "{Tab}", full, full, EditOutcome::Beep},
        {"Tab replacing in full line", full, "{Home}{Tab}", full, 8, EditOutcome::Continue},
    };
    for (const LimitCase& c : cases) {
        LineEditor editor = editorWith(c.startLength);
        const EditOutcome last = run(editor, keysOf(c.script));
        EXPECT_EQ(editor.line().size(), c.length) << c.name;
        EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
        EXPECT_STREQ(nameOf(last), nameOf(c.last)) << c.name;
    }
    // The table checks lengths only; this looks at the five characters that were typed before the
    // beep.
    LineEditor tabbed = editorWith(250);
    tabbed.apply(Key::of(KeyCode::Tab));
    EXPECT_EQ(tabbed.line().substr(250), U"     ") << "the blanks that fit are typed";
}

// Cursor stops in characters for repeated word moves over one line. A last stop given twice shows
// that a further move at the line's edge stays where it is.
struct WordCase {
    const char* name;
    std::string line;
    std::vector<std::size_t> leftStops;   // cursor after each Ctrl-Left, starting at the end
    std::vector<std::size_t> rightStops;  // cursor after each Ctrl-Right, starting at the start
};

TEST(LineEditor, WordMoves)
{
    // In the first line the words start at 0, 7, 13, 19 and 22 and the length is 23, so both
    // directions stop at the same word starts, and the line's end is the last stop to the right.
    // The multiplication sign U+00D7 lies among the accented Latin letters, so a plain range test
    // would wrongly make "5×3" one word.
    const WordCase cases[] = {
        {"punctuation between words", "alpha, beta--gamma 42;x", {22, 19, 13, 7, 0, 0}, {7, 13, 19, 22, 23, 23}},
        {"punctuation only", "--,,", {0}, {4}},
        {"leading and trailing blanks", "  ab  ", {2, 0}, {2, 6}},
        {"letters and digits form one word", "A36 x2", {4, 0}, {4, 6}},
        {"Latin letters", "Müller-Lüdenscheid", {7, 0}, {7, 18}},
        {"multiplication sign separates", "5×3", {2, 0}, {2, 3}},
        {"empty line", "", {0}, {0}},
    };
    for (const WordCase& c : cases) {
        LineEditor editor;
        // Typing leaves the cursor at the end of the line, where the first Ctrl-Left must start.
        // The lines hold no braces, so each character is typed as it stands.
        run(editor, keysOf(c.line));
        for (std::size_t stop : c.leftStops) {
            editor.apply(Key::of(KeyCode::CtrlLeft));
            EXPECT_EQ(editor.cursor(), stop) << c.name << ": Ctrl-Left";
        }
        editor.apply(Key::of(KeyCode::Home));
        for (std::size_t stop : c.rightStops) {
            editor.apply(Key::of(KeyCode::CtrlRight));
            EXPECT_EQ(editor.cursor(), stop) << c.name << ": Ctrl-Right";
        }
        // Right adds a blank at the end of the line, but Ctrl-Right must not; the stops at the end
        // would reveal that here.
        EXPECT_EQ(editor.text(), c.line) << c.name << ": word moves leave the line";
    }
}

TEST(LineEditor, WordMovesFromInsideAWord)
{
    LineEditor editor;
    // Five steps from the start put the cursor on the w of "two", whose t is at 4.
    run(editor, keysOf("one two three{Home}{Right}{Right}{Right}{Right}{Right}"));
    ASSERT_EQ(editor.cursor(), 5u);
    editor.apply(Key::of(KeyCode::CtrlLeft));
    EXPECT_EQ(editor.cursor(), 4u) << "start of the word the cursor is in";
    // Right goes back inside "two", to 5, so Ctrl-Right has to skip the rest of that word and the
    // blank to reach 8.
    run(editor, keysOf("{Right}{CRight}"));
    EXPECT_EQ(editor.cursor(), 8u) << "start of the next word";
}

// The validity rule written out apart from the editor, so that the random run does not judge the
// editor by its own test. The ranges match those of the refused characters above.
bool isControlOrInvalid(char32_t c)
{
    return c < 32 || c == 127 || (c >= 128 && c <= 159) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
}

// Mostly characters, so that the line grows to the limit between the rare keys that
// erase it (Esc, Ctrl-End).
Key randomKey(std::mt19937& random)
{
    // One draw out of 1000 picks the kind: 70% characters, 5% control codes, 0.2% each for Esc and
    // Ctrl-End, 4.6% End, and the remaining 20% shared by the other keys.
    const int kind = std::uniform_int_distribution<int>(0, 999)(random);
    if (kind < 700) {
        // The first six can be typed, the last six are refused, so about half of the character
        // keys reach the line.
        const char32_t samples[] = {U'a', U'7', U' ', U',', U'ü', U'—', 9, 27, 127, 0x85, 0xD800, 0x110000};
        const auto pick = std::uniform_int_distribution<std::size_t>(0, std::size(samples) - 1)(random);
        return Key::printable(samples[pick]);
    }
    if (kind < 750) return Key::control(std::uniform_int_distribution<std::uint32_t>(0, 31)(random));
    if (kind < 752) return Key::of(KeyCode::Escape);
    if (kind < 754) return Key::of(KeyCode::CtrlEnd);
    // End gets a larger share than other moves because characters typed at the end lengthen the
    // line, while elsewhere they mostly replace. Without it the line would seldom reach the limit.
    if (kind < 800) return Key::of(KeyCode::End);
    // Every other key code, evenly.
    const KeyCode others[] = {
        KeyCode::Enter,  KeyCode::Backspace, KeyCode::Delete, KeyCode::Left,      KeyCode::Right,
        KeyCode::Up,     KeyCode::Down,      KeyCode::Home,   KeyCode::CtrlLeft,  KeyCode::CtrlRight,
        KeyCode::Insert, KeyCode::Tab,       KeyCode::Break,  KeyCode::CtrlEnter, KeyCode::NoCharacter,
    };
    const auto pick = std::uniform_int_distribution<std::size_t>(0, std::size(others) - 1)(random);
    return Key::of(others[pick]);
}

TEST(LineEditor, RandomKeysKeepTheLineValid)
{
    // A fixed seed makes a failing step number repeatable. The engine's numbers are set by the
    // standard but the distributions' are not, so another standard library may give other keys.
    std::mt19937 random(4242);
    // One editor lives through the whole run, so keys also arrive after Enter and Break have given
    // their outcomes.
    LineEditor editor;
    int timesFull = 0;
    for (int step = 0; step < 200000; ++step) {
        const Key key = randomKey(random);
        // A copy, because apply() changes the line that is compared with it below.
        const std::u32string lineBefore = editor.line();
        const std::size_t cursorBefore = editor.cursor();
        const EditOutcome outcome = editor.apply(key);
        const std::u32string& line = editor.line();
        ASSERT_LE(line.size(), LineEditor::kMaxLength) << "step " << step;
        ASSERT_LE(editor.cursor(), line.size()) << "step " << step;
        for (char32_t c : line) ASSERT_FALSE(isControlOrInvalid(c)) << "step " << step;
        // The UTF-8 text must decode to the very code points of the line.
        ASSERT_EQ(decodeUtf8(editor.text()), line) << "step " << step;
        // Tab is left out of the next check because it may type the blanks that fit and then beep,
        // so its outcome can go with a changed line.
        const bool partialTab = key.code == KeyCode::Tab;
        // Finished, Beep and Break all have to leave line and cursor as they were; only Continue
        // may go with a change.
        if (outcome != EditOutcome::Continue && !partialTab) {
            ASSERT_EQ(line, lineBefore) << "step " << step << ": " << nameOf(outcome) << " changed the line";
            ASSERT_EQ(editor.cursor(), cursorBefore) << "step " << step;
        }
        // Counts the steps that bring the line up to the limit, not those that find it full
        // already.
        if (line.size() == LineEditor::kMaxLength && lineBefore.size() < line.size()) ++timesFull;
    }
    // Guards the test itself: if the key mix changed so that the line stayed short, the length
    // check above would pass without proving much.
    EXPECT_GE(timesFull, 10) << "the keys seldom filled the line, so the limit went untested";
}

}  // namespace
}  // namespace brelko
