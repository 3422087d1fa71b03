// The real binary in an 80 × 25 pseudo-terminal, read through a terminal emulator: the
// material screen, the break key, and both roads to their end with printing to a file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"
#include "support/scripted_console.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::readFile;

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::typeMaterial;
using namespace std::chrono_literals;

PtyOptions withPrinter(const std::string& path, std::string term = "xterm-256color")
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + path};
    options.term = std::move(term);
    options.alternateScreen = false;
    return options;
}

TEST(TerminalRoad, MaterialScreenStandsInItsRowsAndColumns)
{
    PtyTerminal t({BRELKO42_BINARY});
    typeMaterial(t);
    t.pump();
    EXPECT_EQ(t.row(7), "               Enter Material Name / Specification");
    EXPECT_EQ(t.row(9), "               A36") << "the key of the title is not typed into the name";
    EXPECT_EQ(t.row(13), "                    Modulus of elasticity, E  ? 29000000");
    EXPECT_EQ(t.row(13).find("29000000"), 48u) << "the answer from column 49";
    EXPECT_EQ(t.row(20), "                    Are Values Correct ?  Y/N  ?");
    EXPECT_EQ(t.cursor(), std::make_pair(20, 50));
    t.type("Yes\r");
    ASSERT_TRUE(t.waitForRow(9, "", 5s));
    EXPECT_EQ(t.row(7), "               Enter Material Name / Specification") << "asked again from a cleared screen";
}

TEST(TerminalRoad, BreakKeyEndsWithTheReportAndRestoresTheTerminal)
{
    PtyTerminal t({BRELKO42_BINARY});
    typeMaterial(t);
    t.type("Y\rC\r");
    ASSERT_TRUE(t.waitFor("Enter Column Identification"));
    t.type("col\x03");
    ASSERT_TRUE(t.waitFor("Hit any key to return to system"));
    EXPECT_EQ(t.row(6), "       col*Break*");
    EXPECT_EQ(t.row(7), "Hit any key to return to system");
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
    typeMaterial(t);
    t.type("Y\r");
    ASSERT_TRUE(t.waitFor("single column solution"));
    t.type("C\r");
    ASSERT_TRUE(t.waitFor("Enter Column Identification"));
    t.type("Column C-1\r");
    ASSERT_TRUE(t.waitFor("Is Identification Correct"));
    t.type("Y\r");
    ASSERT_TRUE(t.waitFor("Enter K"));
    t.type("1\r");
    ASSERT_TRUE(t.waitFor("Enter L"));
    t.type("120\r");
    ASSERT_TRUE(t.waitFor("Enter R"));
    t.type("2\r");
    ASSERT_TRUE(t.waitFor("Are Values Correct"));
    t.type("Y\r");
    ASSERT_TRUE(t.waitFor("CRITICAL / ALLOWABLE COLUMN STRESSES"));
    t.pump();
    EXPECT_EQ(t.row(10), "   1.000    120.000      2.000      31925     1.832      17430    Short");
    t.type(" ");
    ASSERT_TRUE(t.waitFor("Enter  -P-  to print"));
    t.type("P");
    t.type("E");
    ASSERT_TRUE(t.waitFor("Enter choice by number"));
    t.type("2\r");
    ASSERT_TRUE(t.waitForRow(12, "                                  End", 5s)) << t.screenText();
    const auto status = t.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    const std::string golden = testing::readGolden("report_first_then_again.txt");
    std::size_t firstPrinting = 0;
    for (int line = 0; line < 12 + 1 + 2; ++line) firstPrinting = golden.find('\n', firstPrinting) + 1;
    EXPECT_EQ(testing::withUnixLineEnds(readFile(printer)), golden.substr(0, firstPrinting));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

TEST(TerminalRoad, TableRoadPrintsTheGoldenHardCopy)
{
    const std::string printer = ::testing::TempDir() + "pty_table.txt";
    std::remove(printer.c_str());
    PtyTerminal t({BRELKO42_BINARY}, withPrinter(printer));
    typeMaterial(t);
    t.type("Y\r");
    ASSERT_TRUE(t.waitFor("single column solution"));
    t.type("T\r");
    ASSERT_TRUE(t.waitFor("Enter lowest value"));
    t.type("1\r");
    ASSERT_TRUE(t.waitFor("Enter highest value"));
    t.type("200\r");
    ASSERT_TRUE(t.waitFor("Print hard copy"));
    t.pump();
    EXPECT_EQ(t.row(21), "          200        7155        1.917         3733       Slender");
    t.type("Y\r");
    const auto status = t.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    const std::string printed = testing::withUnixLineEnds(readFile(printer));
    EXPECT_TRUE(printed == testing::readGolden("hardcopy_1_200.txt")) << "the printed file differs from the golden hard copy";
}

TEST(TerminalRoad, PrinterThatCannotBeOpenedEndsWithDeviceUnavailable)
{
    PtyTerminal t({BRELKO42_BINARY}, withPrinter("/nonexistent-dir/printer.txt"));
    typeMaterial(t);
    t.type("Y\rT\r");
    ASSERT_TRUE(t.waitFor("Enter lowest value"));
    t.type("1\r10\rY\r");
    ASSERT_TRUE(t.waitFor("Hit any key to return to system"));
    EXPECT_NE(t.screenText().find("Device unavailable in module BRELKO42 at address 1B42:"), std::string::npos)
        << t.screenText();
    std::this_thread::sleep_for(200ms);
    t.type("k");
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
}

TEST(TerminalRoad, TerminationSignalsRestoreTheTerminal)
{
    for (int signo : {SIGTERM, SIGHUP}) {
        PtyTerminal t({BRELKO42_BINARY});
        typeMaterial(t);
        t.signal(signo);
        const auto status = t.waitExit();
        ASSERT_TRUE(status.has_value()) << signo;
        EXPECT_EQ(*status, 128 + signo);
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << signo;
        EXPECT_TRUE(t.cursorVisible()) << signo;
    }
}

TEST(TerminalRoad, BreakDuringTheTitleReportsOnTheTextScreen)
{
    PtyTerminal t({BRELKO42_BINARY});
    ASSERT_TRUE(t.waitFor("AISC Column Formula"));
    t.signal(SIGINT);
    ASSERT_TRUE(t.waitFor("Hit any key to return to system"));
    t.pump();
    const std::string screen = t.screenText();
    EXPECT_EQ(screen.find("\u259A"), std::string::npos) << "nothing of the picture is left:\n" << screen;
    EXPECT_NE(screen.find("*Break*"), std::string::npos) << screen;
    std::this_thread::sleep_for(200ms);
    t.type("k");
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
    EXPECT_EQ(t.slaveStty(), t.initialStty());
}

}  // namespace
}  // namespace brelko
