// The roads of the program through a real terminal, as a person at an 80 × 25 xterm sees
// them: the screen at every point where the program waits is kept in a golden file, row
// by row with its row number, and the printer's file is compared with the golden printouts.
#include <gtest/gtest.h>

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
using testing::Road;
using testing::RoadStep;
using testing::RoadWalk;
using testing::walkRoad;
using namespace std::chrono_literals;

// Turns the present screen into text for a golden file: a heading with the keys that led here and
// the cursor's place, then the rows. Empty rows at the foot are dropped, while those between
// filled rows stay and keep their numbers.
std::string screenRecord(const PtyTerminal& t, std::string_view typedBefore)
{
    const auto [row, column] = t.cursor();
    std::string record = "== after \"" + testing::printableKeys(typedBefore) + "\", cursor at row " +
                         std::to_string(row) + ", column " + std::to_string(column) + "\n";
    std::vector<std::string> rows = t.screen();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows count from 1 and are padded to two digits, so index 8 gives "09|" and index 9 gives
        // "10|".
        record += (r < 9 ? "0" : "") + std::to_string(r + 1) + "|" + rows[r] + "\n";
    }
    return record;
}

// Walks the road, keeping the screen at each wait in `screens`, the keys typed before it named.
::testing::AssertionResult travel(PtyTerminal& t, const Road& road, std::string& screens)
{
    RoadWalk walk;
    // The walk calls this at a step's wait, before that step's own keys are typed, so the record
    // shows the screen a person would be answering.
    walk.atEachStep = [&](const RoadStep&, std::string_view typedBefore) {
        // The awaited text may be seen while the rest of the screen is still being drawn; without
        // this pause a half-drawn screen could get into the record.
        t.pump(50ms);
        screens += screenRecord(t, typedBefore);
    };
    return walkRoad(t, road, walk);
}

// The program learns its printer's file from the environment, so it has to be set before the
// terminal starts it.
PtyOptions withPrinter(const std::string& path)
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + path};
    // The last screen stays readable after the program ends.
    options.alternateScreen = false;
    return options;
}

// Gives a path in the test directory at which no file stands, so that output left by an earlier
// run cannot be taken for this one's. A file that is not there makes remove fail, which does no
// harm. The tests pass different names and so do not share a file.
std::string freshPrinter(const char* name)
{
    const std::string path = ::testing::TempDir() + name;
    std::remove(path.c_str());
    return path;
}

// The steps from the title to the last material question, which the roads below have in common.
// They fit a program that has just started, since the title is the first thing awaited.
const Road kMaterial = {
    {"Written by Quennard, PE", "x"},
    {"Enter Material Name / Specification", "A36\r"},
    {"Modulus of elasticity", "29000000\r"},
    {"Yield strength", "36000\r"},
};

// Prints once before the changes and once after all three, so the printer's file shows the first
// results and the last ones. L, r and K are changed in turn, and the results screen is awaited
// again after each before the next "R".
TEST(TerminalScreens, SingleColumnRoadWithThreeChangesAndTwoPrintings)
{
    const std::string printer = freshPrinter("pty_screens_single.txt");
    PtyTerminal t({BRELKO42_BINARY}, withPrinter(printer));
    std::string screens;
    // Repeated texts in this road are separate waits: the print prompt returns after "P", and the
    // results return after a change. The last step, "End", has no keys and is there to put the
    // closing screen into the record.
    ASSERT_TRUE(travel(t,
                       joined(joined(kMaterial, columnC1Entry()),
                              {
                                  {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                  {"Enter  -P-  to print", "P"},
                                  {"Enter  -P-  to print", "R"},
                                  {"Enter letter K, L, or  r", "L\r"},
                                  {"Enter  L", "240\r"},
                                  {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                  {"Enter  -P-  to print", "R"},
                                  {"Enter letter K, L, or  r", "r\r"},
                                  {"Enter  r", "1.5\r"},
                                  {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                  {"Enter  -P-  to print", "R"},
                                  {"Enter letter K, L, or  r", "K\r"},
                                  {"Enter  K", "25\r"},
                                  {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                  {"Enter  -P-  to print", "P"},
                                  {"Enter  -P-  to print", "E"},
                                  {"Enter choice by number", "2\r"},
                                  {"End", ""},
                              }),
                       screens));
    // An assertion and not an expectation: the printer's file is read below, and it is sure to be
    // complete only when the program has ended.
    ASSERT_EQ(t.waitExit(), std::optional<int>(0));
    testing::expectGolden("terminal_single_road.txt", screens);
    // The golden file has plain line feeds, so the printer's line ends are converted before the
    // comparison.
    testing::expectGolden("terminal_single_printout.txt", testing::withUnixLineEnds(readFile(printer)));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

// Refusing the hard copy leads to the closing menu, where "1" prints the registration form. The
// program then asks about the hard copy again, and this time the yes prints the table and ends the
// program.
TEST(TerminalScreens, TableRoadWithTheClosingMenuAndTheRegistrationForm)
{
    const std::string printer = freshPrinter("pty_screens_table.txt");
    PtyTerminal t({BRELKO42_BINARY}, withPrinter(printer));
    std::string screens;
    ASSERT_TRUE(travel(t,
                       joined(kMaterial,
                              {
                                  {"Are Values Correct", "Y\r"},
                                  {"single column solution", "T\r"},
                                  {"Enter lowest value", "1\r"},
                                  {"Enter highest value", "200\r"},
                                  {"Print hard copy", "N\r"},
                                  {"Enter choice by number", "1\r"},
                                  {"Press any key to begin", "k"},
                                  {"Print hard copy", "Y\r"},
                              }),
                       screens));
    ASSERT_EQ(t.waitExit(), std::optional<int>(0));
    testing::expectGolden("terminal_table_road.txt", screens);
    // Both printings go to one file, so the expected text is the two golden files joined in the
    // order of the road.
    EXPECT_TRUE(testing::withUnixLineEnds(readFile(printer)) ==
                testing::readGolden("registration_form.txt") + testing::readGolden("hardcopy_1_200.txt"))
        << "the printer's file is the registration form, then the hard copy of 1 to 200";
}

// Runs the program twice, once for each cause of a fatal report, and collects the screens of both
// in one golden file.
TEST(TerminalScreens, FatalReportOfAPrinterFailureAndOfTheBreakKey)
{
    // The directory does not exist, so opening the printer fails. The second program gets the same
    // path, but its road breaks off before anything is printed.
    const std::string unavailable = "/nonexistent-dir/printer.txt";
    std::string screens;
    PtyTerminal printerFailure({BRELKO42_BINARY}, withPrinter(unavailable));
    // The printer is first needed at the yes to the hard copy, so the table's screens are recorded
    // as usual before the report appears.
    ASSERT_TRUE(travel(printerFailure,
                       joined(kMaterial,
                              {
                                  {"Are Values Correct", "Y\r"},
                                  {"single column solution", "T\r"},
                                  {"Enter lowest value", "1\r"},
                                  {"Enter highest value", "10\r"},
                                  {"Print hard copy", "Y\r"},
                                  {"Hit any key to return to system", ""},
                              }),
                       screens));
    // The report empties the keyboard before it waits, so the key has to come after that.
    std::this_thread::sleep_for(200ms);
    printerFailure.type("k");
    EXPECT_EQ(printerFailure.waitExit(), std::optional<int>(0));

    PtyTerminal breakKey({BRELKO42_BINARY}, withPrinter(unavailable));
    // travel appends to `screens`, so these screens follow those of the printer failure; changing
    // the order of the two runs would change the golden text.
    ASSERT_TRUE(travel(breakKey,
                       joined(kMaterial,
                              {
                                  {"Are Values Correct", "Y\r"},
                                  {"single column solution", "C\r"},
                                  {"Enter Column Identification", "col\x03"},
                                  {"Hit any key to return to system", ""},
                              }),
                       screens));
    std::this_thread::sleep_for(200ms);
    breakKey.type("k");
    EXPECT_EQ(breakKey.waitExit(), std::optional<int>(0));
    // Compared once, after both programs: the golden file holds the two roads one behind the
    // other, and a missing part of either shows as a difference.
    testing::expectGolden("terminal_fatal_reports.txt", screens);
}

}  // namespace
}  // namespace brelko
