// The rules that turn output calls into characters: line fit, print zones, tabs, blanks,
// wrap and scroll on the screen, and the printer's column counter and line ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/keyboard_input.hpp"

#include "console/output_statement.hpp"
#include "engine/run_error.hpp"
#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using Fixture = testing::ConsoleFixture;

TEST(OutputRules, ZoneAfterTheIdentificationLabelStartsTheNextItemInColumn29)
{
    Fixture f;
    // The text has 25 characters, so the cursor stands in column 26 and the zone separator moves
    // it on to 29. Zones are 14 columns wide and start at 1, 15, 29, 43 and 57.
    writeText(f.console, " Column Identification   ", Separator::Zone);
    EXPECT_EQ(f.console.screen.column(), 29);
}

TEST(OutputRules, TableHeadingsStartInTheirColumns)
{
    Fixture f;
    tabTo(f.console, 8);
    // Each start follows from the item before it. From 8 the ten characters of the first reach 18,
    // with no separator. The second ends at 28 and the zone gives 29; the third ends at 40, which
    // gives 43; the fourth ends at 52, which gives 57.
    const struct {
        const char* text;
        Separator separator;
        int expectedStart;
    } items[] = {{"   KL/r   ", Separator::None, 8},
                 {"    Scr   ", Separator::Zone, 18},
                 {"      FS   ", Separator::Zone, 29},
                 {"    Fa   ", Separator::Zone, 43},
                 {"  Type   ", Separator::NewLine, 57}};
    for (const auto& item : items) {
        // Checked before the write, so a wrong column points at the separator of the preceding
        // item.
        EXPECT_EQ(f.console.screen.column(), item.expectedStart) << item.text;
        writeText(f.console, item.text, item.separator);
    }
    EXPECT_EQ(f.console.screen.row(), 2);
    EXPECT_EQ(f.console.screen.column(), 1);
}

TEST(OutputRules, ZoneFromColumn56OrBeyondEndsTheLine)
{
    // 57 starts the last zone, so from there on no further zone is left on the line and the
    // separator acts as a line end.
    for (int column : {57, 60, 71, 80}) {
        Fixture f;
        moveCursor(f.console, 3, column);
        // The text is empty, so only the separator can move the cursor.
        writeText(f.console, "", Separator::Zone);
        EXPECT_EQ(f.console.screen.row(), 4) << column;
        EXPECT_EQ(f.console.screen.column(), 1) << column;
    }
    Fixture f;
    moveCursor(f.console, 3, 56);  // current column 55: one blank brings it to zone 57
    writeText(f.console, "", Separator::Zone);
    EXPECT_EQ(f.console.screen.row(), 3);
    EXPECT_EQ(f.console.screen.column(), 57);
}

TEST(OutputRules, LineFitMovesALongTextToTheNextLineUnlessAtColumnOne)
{
    const std::string thirty(30, 'x');
    Fixture f;
    // Thirty characters from column 60 would run to column 89. The text moves down as a whole, and
    // row 2 does not even get the 21 that would fit.
    moveCursor(f.console, 2, 60);
    writeText(f.console, thirty, Separator::None);
    EXPECT_EQ(f.console.screen.rowText(2), "");
    EXPECT_EQ(f.console.screen.rowText(3), thirty);

    Fixture g;
    // At column 1 a move to the next line would gain nothing, so the text starts here and is cut
    // at the edge: 80 characters on row 2 and 20 on row 3.
    moveCursor(g.console, 2, 1);
    const std::string hundred(100, 'y');
    writeText(g.console, hundred, Separator::None);
    EXPECT_EQ(g.console.screen.rowText(2), std::string(80, 'y'));
    EXPECT_EQ(g.console.screen.rowText(3), std::string(20, 'y'));
}

TEST(OutputRules, PendingWrapAfterColumn80)
{
    Fixture f;
    writeText(f.console, std::string(80, 'a'), Separator::None);
    EXPECT_EQ(f.console.screen.row(), 1);
    // Column 81 stands for a full row whose wrap has not happened yet; the row changes with the
    // next character or line end. Wrapping at once would make the new line below leave an empty
    // row.
    EXPECT_EQ(f.console.screen.column(), 81);
    writeText(f.console, "", Separator::NewLine);
    EXPECT_EQ(f.console.screen.row(), 2) << "a new line in the pending-wrap state moves one row only";

    Fixture g;
    // The 81st character carries out the wrap and is written in column 1 of row 2.
    writeText(g.console, std::string(81, 'b'), Separator::None);
    EXPECT_EQ(g.console.screen.rowText(2), "b");
    EXPECT_EQ(g.console.screen.column(), 2);
}

TEST(OutputRules, NewLineOnRow24ScrollsTheWindowAndKeepsRow25)
{
    Fixture f;
    // A mark on the bottom row, which both the scroll and the clear have to leave alone.
    f.console.screen.setCell(25, 1, U'Z');
    moveCursor(f.console, 1, 1);
    writeText(f.console, "first", Separator::NewLine);
    moveCursor(f.console, 24, 1);
    // The line end on row 24 moves rows 1 to 24 up by one: "first" drops off the top, "last" lands
    // on row 23, and row 24 is blank with the cursor still on it.
    writeText(f.console, "last", Separator::NewLine);
    EXPECT_EQ(f.console.screen.rowText(1), "");
    EXPECT_EQ(f.console.screen.rowText(23), "last");
    EXPECT_EQ(f.console.screen.rowText(24), "");
    EXPECT_EQ(f.console.screen.rowText(25), "Z");
    EXPECT_EQ(f.console.screen.row(), 24);
    clearScreen(f.console);
    EXPECT_EQ(f.console.screen.rowText(25), "Z") << "a clear leaves row 25";
    EXPECT_EQ(f.console.screen.row(), 1);
}

TEST(OutputRules, TabToAndWriteSpaces)
{
    Fixture f;
    moveCursor(f.console, 2, 20);
    // Column 5 lies behind column 20, so the tab goes to the next line first.
    tabTo(f.console, 5);
    EXPECT_EQ(f.console.screen.row(), 3);
    EXPECT_EQ(f.console.screen.column(), 5);
    tabTo(f.console, 5);
    EXPECT_EQ(f.console.screen.column(), 5) << "a tab to the cursor's own column writes nothing";
    writeSpaces(f.console, 18);
    EXPECT_EQ(f.console.screen.column(), 23);
    // A negative count writes nothing and is no error.
    writeSpaces(f.console, -3);
    EXPECT_EQ(f.console.screen.column(), 23);
    // 81 modulo 80 is 1, which lies behind column 23, hence the line change.
    tabTo(f.console, 81);  // taken modulo 80: column 1 of the next line
    EXPECT_EQ(f.console.screen.row(), 4);
    EXPECT_EQ(f.console.screen.column(), 1);
    writeSpaces(f.console, 83);  // taken modulo 80 too: three blanks on the same line
    EXPECT_EQ(f.console.screen.row(), 4);
    EXPECT_EQ(f.console.screen.column(), 4);
    // 80 modulo 80 is 0, so a full line of blanks writes none.
    writeSpaces(f.console, 80);
    EXPECT_EQ(f.console.screen.row(), 4);
    EXPECT_EQ(f.console.screen.column(), 4);
}

TEST(OutputRules, MoveCursorOutOfRangeIsIllegalFunctionCall)
{
    // Each pair is one step outside rows 1 to 25 or columns 1 to 80. The first is spelled
    // std::pair because the element type of the list has to be deduced from it; bare braces do not
    // give one.
    for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        Fixture f;
        try {
            moveCursor(f.console, row, column);
            // Reached only when nothing was thrown; without it a call that accepts the position
            // would pass.
            ADD_FAILURE() << row << "," << column;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.error, RunError::IllegalFunctionCall);
        }
    }
    Fixture f;
    // The far corner is the largest position allowed, on the row that does not scroll.
    moveCursor(f.console, 25, 80);
    EXPECT_EQ(f.console.screen.row(), 25);
}

TEST(OutputRules, PrinterTargetHoldsForOneStatementOnly)
{
    Fixture f;
    usePrinter(f.console);
    writeText(f.console, "paper", Separator::None);
    // Ends the printer statement, so the next text goes to the screen without any call that
    // selects it.
    endStatement(f.console);
    writeText(f.console, "screen", Separator::NewLine);
    // The text has no line end, so the printer still holds it; without the flush `bytes` would be
    // empty.
    f.console.printer.flush();
    EXPECT_EQ(f.printer.bytes, "paper");
    EXPECT_EQ(f.console.screen.rowText(1), "screen");
    EXPECT_EQ(f.printer.opens, 1);
}

TEST(OutputRules, PrinterLineEndsAndTheAutomaticEndAt80)
{
    Fixture f;
    // The printer is chosen again before each line, since the choice lasts for one statement.
    usePrinter(f.console);
    writeText(f.console, "ab", Separator::NewLine);
    usePrinter(f.console);
    writeText(f.console, std::string(80, 'c'), Separator::NewLine);
    usePrinter(f.console);
    writeText(f.console, std::string(85, 'd'), Separator::NewLine);
    // The printer ends its line as soon as column 80 is filled, with no pending state as on the
    // screen. The 80 c's therefore get one line end of their own and a second from the separator,
    // and the 85 d's split into 80 and 5.
    EXPECT_EQ(f.printer.bytes, "ab\r\n" + std::string(80, 'c') + "\r\n\r\n" + std::string(80, 'd') + "\r\n" +
                                   std::string(5, 'd') + "\r\n");
}

// Text typed with bytes that are not UTF-8 shows each as U+FFFD; the printer gets "?" for it,
// in one byte, and counts it as one column. Other characters reach it as UTF-8.
TEST(OutputRules, PrinterGetsAQuestionMarkForEachBadByte)
{
    // The literal is cut before B because B would be read as a further hex digit of \xe9. The pair
    // e2 82 is the start of a three-byte character that never ends, and each of its bytes counts
    // as bad. The last row is a well-formed U+FFFD, which also prints as "?".
    const struct {
        const char* text;
        const char* screen;
        const char* paper;
    } cases[] = {
        {"A\xe9"
         "B",
         "A\uFFFD"
         "B",
         "A?B"},
        {"\xe2\x82"
         "C",
         "\uFFFD\uFFFD"
         "C",
         "??C"},
        {"caf\xc3\xa9", "caf\u00e9", "caf\xc3\xa9"},
        {"\xef\xbf\xbd", "\uFFFD", "?"},
    };
    for (const auto& c : cases) {
        Fixture f;
        // The same text goes to the screen and then to the printer of one fixture, so both results
        // come from the same console.
        writeText(f.console, c.text, Separator::NewLine);
        usePrinter(f.console);
        writeText(f.console, c.text, Separator::NewLine);
        EXPECT_EQ(f.console.screen.rowText(1), c.screen) << c.text;
        EXPECT_EQ(f.printer.bytes, std::string(c.paper) + "\r\n") << c.text;
    }
    Fixture f;
    usePrinter(f.console);
    // 79 characters and the bad byte fill the 80 columns, so the automatic line end must fall
    // between "?" and y.
    writeText(f.console, std::string(79, 'x') + "\xff" + "y", Separator::NewLine);
    EXPECT_EQ(f.printer.bytes, std::string(79, 'x') + "?\r\ny\r\n") << "a bad byte takes one column";
}

// What ends a printer write: a line end, the automatic line end at 80, a wait for a key
// and the close; nothing else.
TEST(OutputRules, PrinterGetsOneWriteForEachLine)
{
    // Each `print` runs on its own console, and `writes` lists the separate pieces the printer
    // device received, so it shows where output was cut and not just its sum.
    const struct {
        const char* name;
        std::function<void(Console&)> print;
        std::vector<std::string> writes;
    } cases[] = {
        {"a line in three items",
         [](Console& c) {
             usePrinter(c);
             writeText(c, "KL/r", Separator::Zone);
             // "KL/r" and the zone reach column 15, and the tab adds five blanks to reach 20: 10 +
             // 5 = 15 blanks between the two texts, all in one write.
             tabTo(c, 20);
             writeText(c, "Fa", Separator::NewLine);
         },
         {"KL/r" + std::string(15, ' ') + "Fa\r\n"}},
        {"a line over 80 characters",
         [](Console& c) {
             usePrinter(c);
             writeText(c, std::string(85, 'd'), Separator::NewLine);
         },
         {std::string(80, 'd') + "\r\n", "ddddd\r\n"}},
        {"exactly 80 characters, then the new line",
         [](Console& c) {
             usePrinter(c);
             // The 80th character sends the full line at once, so the separator has only a bare
             // line end left to send.
             writeText(c, std::string(80, 'c'), Separator::NewLine);
         },
         {std::string(80, 'c') + "\r\n", "\r\n"}},
        {"a statement left open, then a wait for a key",
         [](Console& c) {
             usePrinter(c);
             writeText(c, "open", Separator::None);
             endStatement(c);
             waitKey(c);
         },
         {"open"}},
        {"a statement left open, then a typed line",
         [](Console& c) {
             usePrinter(c);
             writeText(c, "open", Separator::None);
             endStatement(c);
             readLine(c, "", false);
         },
         {"open"}},
        {"a statement left open, then the close",
         [](Console& c) {
             usePrinter(c);
             writeText(c, "open", Separator::Zone);
             endStatement(c);
             // Closing hands over the rest, with the ten blanks that the zone added after "open".
             c.printer.close();
         },
         {"open" + std::string(10, ' ')}},
        {"two lines, the second left open and never flushed",
         [](Console& c) {
             usePrinter(c);
             writeText(c, "one", Separator::NewLine);
             usePrinter(c);
             // No line end, wait or close follows, so "two" is still held when the writes are
             // compared.
             writeText(c, "two", Separator::None);
         },
         {"one\r\n"}},
    };
    for (const auto& row : cases) {
        Fixture f;
        // Queued before the print so that waitKey and readLine find input; the other rows leave it
        // unread.
        f.keys.line("k");
        row.print(f.console);
        EXPECT_EQ(f.printer.writes, row.writes) << row.name;
    }
}

TEST(OutputRules, PrinterIsOpenedOnTheFirstCharacterOnly)
{
    Fixture f;
    usePrinter(f.console);
    // An empty text and a statement end give the printer no character, so it must stay unopened.
    writeText(f.console, "", Separator::None);
    endStatement(f.console);
    EXPECT_EQ(f.printer.opens, 0);
    usePrinter(f.console);
    writeText(f.console, "x", Separator::NewLine);
    usePrinter(f.console);
    writeText(f.console, "y", Separator::NewLine);
    // The second statement goes on with the open printer instead of opening it again.
    EXPECT_EQ(f.printer.opens, 1);
}

TEST(OutputRules, PictureMaskIsDroppedAtTheStatementEnd)
{
    Fixture f;
    usePicture(f.console, "####.###   ");
    // Without a separator the statement stays open, so the next number goes through the same mask.
    // The blanks between the numbers are the mask's three and the one in front of 120.000.
    writeNumber(f.console, 1.0f, Separator::None);
    writeNumber(f.console, 120.0f, Separator::NewLine);
    EXPECT_EQ(f.console.screen.rowText(1), "   1.000    120.000");
    // Had the mask outlived the line end, this text would have met a numeric field and failed with
    // a type mismatch.
    writeText(f.console, "plain", Separator::NewLine);
    EXPECT_EQ(f.console.screen.rowText(2), "plain");
}

}  // namespace
}  // namespace brelko
