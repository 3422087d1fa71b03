// The prompts on the screen: the "? " after the prompt, the echo of the typed line with its
// wrap and scroll, the messages of a refused answer, and the single-key wait.
#include <gtest/gtest.h>

#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using Fixture = testing::ConsoleFixture;

TEST(Prompts, TypedLineWrapsAtColumn80AndTheCursorGoesBelowIt)
{
    Fixture f;
    moveCursor(f.console, 5, 49);
    // The keys are queued before the call, because promptText returns only after it has read a
    // whole line.
    f.keys.line(std::string(100, 'a'));
    EXPECT_EQ(promptText(f.console, "x"), std::string(100, 'a'));
    // The prompt, its question mark and a blank take columns 49 to 51, which leaves 29 columns up
    // to 80. The other 71 of the 100 characters go to row 6.
    EXPECT_EQ(f.console.screen.rowText(5), std::string(48, ' ') + "x? " + std::string(29, 'a'));
    EXPECT_EQ(f.console.screen.rowText(6), std::string(71, 'a'));
    EXPECT_EQ(f.console.screen.row(), 7);
    EXPECT_EQ(f.console.screen.column(), 1);
}

TEST(Prompts, LineThatFillsRow80ExactlyLeavesNoEmptyRow)
{
    Fixture f;
    // An empty prompt still shows the question mark and a blank: 2 + 78 = 80 columns. The cursor
    // must end on row 2; wrapping at once and again on Enter would put it on row 3.
    f.keys.line(std::string(78, 'b'));
    promptText(f.console, "");
    EXPECT_EQ(f.console.screen.row(), 2);
}

TEST(Prompts, TypingOnRow24ScrollsTheWindow)
{
    Fixture f;
    moveCursor(f.console, 1, 1);
    writeText(f.console, "top", Separator::NewLine);
    moveCursor(f.console, 24, 70);
    // Columns 70 to 80 take 11 characters, so 9 of the 20 wrap onto a new row.
    f.keys.line(std::string(20, 'c'));
    readLine(f.console, "", false);
    EXPECT_EQ(f.console.screen.rowText(1), "") << "row 1 scrolled off";
    // one scroll as the typing wraps past row 24, one for the new line after Enter
    EXPECT_EQ(f.console.screen.rowText(22), std::string(69, ' ') + std::string(11, 'c'));
    EXPECT_EQ(f.console.screen.rowText(23), std::string(9, 'c'));
    EXPECT_EQ(f.console.screen.rowText(24), "");
    EXPECT_EQ(f.console.screen.row(), 24);
}

// The screen shown as the last key before Enter is awaited: the window scrolls only once the
// line passes column 80 of row 24.
TEST(Prompts, TypingScrollsTheWindowOnlyPastColumn80OfRow24)
{
    const struct {
        const char* name;
        std::size_t typed;
        std::string row1, row23, row24;
    } cases[] = {
        {"up to column 79", 10, "top", "", std::string(69, ' ') + std::string(10, 'c')},
        {"up to column 80", 11, "top", "", std::string(69, ' ') + std::string(11, 'c')},
        {"one past column 80", 12, "", std::string(69, ' ') + std::string(11, 'c'), "c"},
    };
    for (const auto& c : cases) {
        Fixture f;
        moveCursor(f.console, 1, 1);
        writeText(f.console, "top", Separator::NewLine);
        moveCursor(f.console, 24, 70);
        f.keys.line(std::string(c.typed, 'c'));
        readLine(f.console, "", false);
        // Reading back() of an empty vector is undefined, so this must stop the test.
        ASSERT_FALSE(f.display.shownScreens.empty()) << c.name;
        // The final screen would not do: Enter on row 24 scrolls once more, and "top" would be
        // gone in each case.
        const std::vector<std::string>& screen = f.display.shownScreens.back();
        // The vector counts from 0, so index 0 is row 1 and index 23 is row 24.
        EXPECT_EQ(screen[0], c.row1) << c.name;
        EXPECT_EQ(screen[22], c.row23) << c.name;
        EXPECT_EQ(screen[23], c.row24) << c.name;
    }
}

TEST(Prompts, EditingKeysShowTheEditedLine)
{
    Fixture f;
    f.keys.type("abcdef");
    f.keys.press(Key::of(KeyCode::Home));
    // Delete at the start takes the a, and Backspace at the end takes the f, leaving bcde.
    f.keys.press(Key::of(KeyCode::Delete));
    f.keys.press(Key::of(KeyCode::End));
    f.keys.press(Key::of(KeyCode::Backspace));
    f.keys.press(Key::of(KeyCode::Enter));
    EXPECT_EQ(readLine(f.console, "", false), "bcde");
    EXPECT_EQ(f.console.screen.rowText(1), "bcde") << "deleted characters leave blanks, not their old glyphs";
}

TEST(Prompts, The256thCharacterBeepsAndIsRefused)
{
    Fixture f;
    f.keys.line(std::string(300, 'z'));
    EXPECT_EQ(readLine(f.console, "", false).size(), 255u);
    // Of 300 characters 255 are accepted, and the other 45 beep once each. Enter still ends the
    // full line.
    EXPECT_EQ(f.display.beeps, 45);
}

TEST(Prompts, RefusedAnswersAreAskedAgainBelowTheirMessages)
{
    // Rows as they stand from row 1 down, with the last one being the repeated prompt before its
    // answer. An unreadable line gets only "Redo from start"; an overflow or a type mismatch is
    // named on the row above it.
    const struct {
        const char* typed;
        std::vector<std::string> rows;
    } cases[] = {
        {"2.5, 3", {"n? 2.5, 3", "", "Redo from start", "n?"}},
        {"40000", {"n? 40000", "", "Overflow", "Redo from start", "n?"}},
        {"1.5%", {"n? 1.5%", "", "Type mismatch", "Redo from start", "n?"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.keys.line(c.typed);
        // The prompt repeats until an answer is accepted, so a second line must be waiting.
        f.keys.line("7");
        EXPECT_EQ(promptInteger(f.console, "n"), 7) << c.typed;
        // The accepted 7 is added only to the last row, where the prompt was asked again.
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(f.console.screen.rowText(static_cast<int>(i) + 1),
                      c.rows[i] + (i + 1 == c.rows.size() ? " 7" : ""))
                << c.typed << " row " << i + 1;
    }
}

TEST(Prompts, AnswersAsTheCallersGetThem)
{
    Fixture f;
    // The lines are taken in the order queued, so they must match the order of the calls below.
    f.keys.line("  2.5  ");
    f.keys.line("");
    f.keys.line(" y ");
    f.keys.line("\"Smith, John\"");
    f.keys.line("12.5");
    f.keys.line("  keep, \"all\"  ");
    EXPECT_EQ(promptNumber(f.console, "a"), 2.5f);
    EXPECT_EQ(promptNumber(f.console, "b"), 0.0f);
    EXPECT_EQ(promptText(f.console, "c"), "y");
    EXPECT_EQ(promptText(f.console, "d"), "Smith, John");
    EXPECT_EQ(promptInteger(f.console, "e"), 12);
    // Unlike promptText, readLine returns the line as typed, with outer blanks, comma and quotes.
    EXPECT_EQ(readLine(f.console, "", false), "  keep, \"all\"  ");
}

TEST(WaitKey, GivesTheKeysCharacterWithoutEcho)
{
    // Keys without a character give one NUL, not an empty text. The expected value is built with a
    // count, because a string made from the literal "\0" would be empty.
    const struct {
        Key key;
        std::string text;
    } cases[] = {
        {Key::printable(U'Y'), "Y"},
        {Key::printable(U'y'), "y"},
        {Key::of(KeyCode::Enter), "\r"},
        {Key::of(KeyCode::Escape), "\x1b"},
        {Key::control(3), "\x03"},
        {Key::of(KeyCode::NoCharacter), std::string(1, '\0')},
        {Key::of(KeyCode::Left), std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.keys.press(c.key);
        EXPECT_EQ(waitKey(f.console), c.text);
        EXPECT_EQ(f.console.screen.rowText(1), "");
        // An unmoved cursor shows that not even a blank was written, which the row text alone
        // would not reveal.
        EXPECT_EQ(f.console.screen.column(), 1);
    }
}

}  // namespace
}  // namespace brelko
