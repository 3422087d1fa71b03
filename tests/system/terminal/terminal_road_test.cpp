// The real binary in an 80 × 25 pseudo-terminal, read through a terminal emulator: the
// material screen, the break key, and both roads to their end with printing to a file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::readFile;

using testing::columnC1Entry;
using testing::joined;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::typeMaterial;
using testing::walkRoad;
using namespace std::chrono_literals;

// The variable BRELKO42_PRINTER tells the program under test which file to use as its printer, so
// a test that prints can read the result back from `path`.
PtyOptions withPrinter(const std::string& path, std::string term = "xterm-256color")
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + path};
    options.term = std::move(term);
    // With the alternate screen the terminal would switch back to its former content at the end,
    // and the closing "End" screen could not be read after the exit.
    options.alternateScreen = false;
    return options;
}

TEST(TerminalRoad, MaterialScreenStandsInItsRowsAndColumns)
{
    PtyTerminal t({BRELKO42_BINARY});
    ASSERT_TRUE(typeMaterial(t));
    // The walk returns as soon as its last text is seen; pumping takes in what is still on its
    // way, so that whole rows can be compared.
    t.pump();
    EXPECT_EQ(t.row(7), "               Enter Material Name / Specification");
    EXPECT_EQ(t.row(9), "               A36") << "the key of the title is not typed into the name";
    EXPECT_EQ(t.row(13), "                    Modulus of elasticity, E  ? 29000000");
    // The offset from find counts from 0 and the screen's columns from 1: 20 blanks and the 28
    // characters up to the blank after "?" make offset 48, which is column 49.
    EXPECT_EQ(t.row(13).find("29000000"), 48u) << "the answer from column 49";
    EXPECT_EQ(t.row(20), "                    Are Values Correct ?  Y/N  ?");
    // The question fills columns 21 to 48, one blank follows in 49, and the answer is typed from
    // column 50.
    EXPECT_EQ(t.cursor(), std::make_pair(20, 50));
    // A longer word than "Y" does not count as yes: the program goes back to the material name
    // instead of on to the next question.
    t.type("Yes\r");
    // Row 7 reads the same before and after, so waiting for it would succeed on the old screen.
    // Row 9 losing its "A36" is the sign that the screen was cleared.
    ASSERT_TRUE(t.waitForRow(9, "", 5s));
    EXPECT_EQ(t.row(7), "               Enter Material Name / Specification") << "asked again from a cleared screen";
}

TEST(TerminalRoad, BreakKeyEndsWithTheReportAndRestoresTheTerminal)
{
    PtyTerminal t({BRELKO42_BINARY});
    ASSERT_TRUE(typeMaterial(t));
    // The break comes in the middle of an entry, after three letters. The last step types nothing,
    // so the walk stops with the report on the screen.
    ASSERT_TRUE(walkRoad(t, {
                                {"Are Values Correct", "Y\rC\r"},
                                {"Enter Column Identification", "col\x03"},
                                {"Hit any key to return to system", ""},
                            }));
    // The report goes on from where the cursor stood, directly behind the letters typed so far,
    // and does not clear the screen.
    EXPECT_EQ(t.row(6), "       col*Break*");
    EXPECT_EQ(t.row(7), "Hit any key to return to system");
    // The report discards waiting keys before it waits for one; a key sent too early would be lost
    // and the program would not end.
    std::this_thread::sleep_for(200ms);
    t.type("k");
    const auto status = t.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(t.slaveStty(), t.initialStty());
    EXPECT_TRUE(t.cursorVisible());
}

TEST(TerminalRoad, SingleColumnRoadToEnd)
{
    const std::string printer = ::testing::TempDir() + "pty_single.txt";
    std::remove(printer.c_str());
    PtyTerminal t({BRELKO42_BINARY}, withPrinter(printer));
    ASSERT_TRUE(typeMaterial(t));
    // The added step has no keys: the walk stops at the results, and row 10 can be checked before
    // a key takes the screen away.
    ASSERT_TRUE(walkRoad(t, joined(columnC1Entry(), {{"CRITICAL / ALLOWABLE COLUMN STRESSES", ""}})));
    t.pump();
    // K, L and r are followed by the results; 17430 is 31925 divided by the unrounded factor. With
    // the shown 1.832 the quotient would be about 17426.
    EXPECT_EQ(t.row(10), "   1.000    120.000      2.000      31925     1.832      17430    Short");
    // This walk takes up the screen at which the first one stopped. The print prompt is awaited
    // twice because it comes back after "P"; "E" then leaves it for the closing menu.
    ASSERT_TRUE(walkRoad(t, {
                                {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                {"Enter  -P-  to print", "P"},
                                {"Enter  -P-  to print", "E"},
                                {"Enter choice by number", "2\r"},
                                {.shown = "                                  End", .row = 12},
                            }));
    const auto status = t.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    const std::string golden = testing::readGolden("report_first_then_again.txt");
    std::size_t firstPrinting = 0;
    // Each round moves to the start of the next line, so after 15 rounds firstPrinting is the
    // length of the first 15 lines. The golden file must have at least that many: npos + 1 wraps
    // to 0 and the count would begin again at the top.
    for (int line = 0; line < 12 + 1 + 2; ++line) firstPrinting = golden.find('\n', firstPrinting) + 1;
    EXPECT_EQ(testing::withUnixLineEnds(readFile(printer)), golden.substr(0, firstPrinting));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

TEST(TerminalRoad, TableRoadPrintsTheGoldenHardCopy)
{
    const std::string printer = ::testing::TempDir() + "pty_table.txt";
    std::remove(printer.c_str());
    PtyTerminal t({BRELKO42_BINARY}, withPrinter(printer));
    ASSERT_TRUE(typeMaterial(t));
    // Stopping at the unanswered hard copy question keeps the end of the table on the screen,
    // where row 21 holds its last value, 200.
    ASSERT_TRUE(walkRoad(t, {
                                {"Are Values Correct", "Y\r"},
                                {"single column solution", "T\r"},
                                {"Enter lowest value", "1\r"},
                                {"Enter highest value", "200\r"},
                                {"Print hard copy", ""},
                            }));
    t.pump();
    EXPECT_EQ(t.row(21), "          200        7155        1.917         3733       Slender");
    // Printing the hard copy ends the program by itself; the closing menu is not asked here.
    t.type("Y\r");
    const auto status = t.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    const std::string printed = testing::withUnixLineEnds(readFile(printer));
    // Compared as a bool, because EXPECT_EQ would print both long texts on a mismatch.
    EXPECT_TRUE(printed == testing::readGolden("hardcopy_1_200.txt"))
        << "the printed file differs from the golden hard copy";
}

TEST(TerminalRoad, PrinterThatCannotBeOpenedEndsWithDeviceUnavailable)
{
    PtyTerminal t({BRELKO42_BINARY}, withPrinter("/nonexistent-dir/printer.txt"));
    ASSERT_TRUE(typeMaterial(t));
    // The second step types ahead: the highest value and the yes to printing are sent together
    // with the lowest value, and the program takes them one after another from the keyboard.
    ASSERT_TRUE(walkRoad(t, {
                                {"Are Values Correct", "Y\rT\r"},
                                {"Enter lowest value", "1\r10\rY\r"},
                                {"Hit any key to return to system", ""},
                            }));
    EXPECT_NE(t.screenText().find("Device unavailable in module BRELKO42 at address 1B42:"), std::string::npos)
        << t.screenText();
    std::this_thread::sleep_for(200ms);
    t.type("k");
    // A fatal report still ends with status 0; the failure is told on the screen and not by the
    // exit status.
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
}

TEST(TerminalRoad, TerminationSignalsRestoreTheTerminal)
{
    for (int signo : {SIGTERM, SIGHUP}) {
        PtyTerminal t({BRELKO42_BINARY});
        ASSERT_TRUE(typeMaterial(t)) << signo;
        // Unlike the break key, these signals bring no report that waits for a key, so the exit is
        // awaited directly.
        t.signal(signo);
        const auto status = t.waitExit();
        ASSERT_TRUE(status.has_value()) << signo;
        // The shell's convention for an end by signal: SIGTERM is 15 and gives 143, SIGHUP is 1
        // and gives 129.
        EXPECT_EQ(*status, 128 + signo);
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << signo;
        EXPECT_TRUE(t.cursorVisible()) << signo;
    }
}

TEST(TerminalRoad, BreakDuringTheTitleReportsOnTheTextScreen)
{
    PtyTerminal t({BRELKO42_BINARY});
    // The signal must arrive while the title is up, so its text is awaited first.
    ASSERT_TRUE(t.waitFor("AISC Column Formula"));
    // SIGINT sent from outside takes the same way as a typed Ctrl-C: the *Break* report, a key,
    // and status 0 instead of 128 + 2.
    t.signal(SIGINT);
    ASSERT_TRUE(t.waitFor("Hit any key to return to system"));
    t.pump();
    const std::string screen = t.screenText();
    // U+259A is a block character of the title's picture; finding one would mean that the report
    // was written over a picture not cleared.
    EXPECT_EQ(screen.find("\u259A"), std::string::npos) << "nothing of the picture is left:\n" << screen;
    EXPECT_NE(screen.find("*Break*"), std::string::npos) << screen;
    std::this_thread::sleep_for(200ms);
    t.type("k");
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

}  // namespace
}  // namespace brelko
