// A terminal that cannot move its cursor runs the program line by line: the real binary in a
// pseudo-terminal under TERM=dumb and another such entry, a whole table road typed as lines,
// and the refusal an unknown or empty TERM keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

// Both tests search the raw output for this text: the table road must show it exactly once, a
// refused TERM not at all. It has to match the program's wording to the letter, or the refusal
// test would pass without checking anything.
constexpr const char* kNotice = "brelko42: this terminal cannot move its cursor (TERM); the program runs line by line";

PtyOptions onTerminal(const std::string& term, const std::string& printer)
{
    PtyOptions options;
    options.term = term;
    options.env = {"BRELKO42_PRINTER=" + printer};
    return options;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". `part` must not be empty, since an empty text matches at every position.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each prompt is on the screen before its answer is typed, and the answer is typed after it.
const testing::Road kTableRoad = {
    {"AISC Column Formula", "\r"},
    {"Enter Material Name / Specification", "A36\r"},
    {"Modulus of elasticity, E  ?", "29000000\r"},
    {"Yield strength, Fy  ?", "36000\r"},
    {"Are Values Correct ?  Y/N  ?", "Y\r"},
    {"table of allowable stresses  ?", "T\r"},
    {"Enter lowest value of KL/r  ?", "1\r"},
    {"Enter highest value of KL/r  ?", "200\r"},
    {"Print hard copy", "Y\r"},
};

TEST(LineTerminal, TableRoadTypedAsLinesOnTerminalsWithoutCursorAddressing)
{
    for (const char* term : {"dumb", "glasstty"}) {
        const std::string printer = ::testing::TempDir() + "line_terminal_" + term + ".txt";
        // A file left by an earlier run could otherwise pass for this run's hard copy.
        std::remove(printer.c_str());
        PtyTerminal t({BRELKO42_BINARY}, onTerminal(term, printer));
        ASSERT_TRUE(testing::walkRoad(t, kTableRoad)) << term;
        // The exit comes before the checks below, so that they see the whole output and a finished
        // printer file.
        ASSERT_EQ(t.waitExit(10s), std::optional<int>(0)) << term << "\n" << t.screenText();
        const std::string& output = t.rawOutput();
        EXPECT_EQ(occurrences(output, kNotice), 1u) << term;
        EXPECT_EQ(output.find("\x1b["), std::string::npos) << term << ": no control sequence is sent";
        // The numbers follow from the typed answers: with E = 29000000, pi² * E / 200² is about
        // 7155, and divided by 1.917 that gives about 3733.
        EXPECT_NE(output.find("          200        7155        1.917         3733       Slender"), std::string::npos)
            << term << ": the last row of the table";
        EXPECT_NE(output.find("               Enter Material Name / Specification"), std::string::npos) << term;
        // The blanks on both sides keep 100 from matching inside a longer number; a row sent again
        // on scrolling would make the count 2.
        EXPECT_EQ(occurrences(output, "   100   "), 1u) << term << ": each row of the table once";
        // Comparing inside EXPECT_TRUE keeps a failure from dumping both texts in full.
        EXPECT_TRUE(testing::withUnixLineEnds(testing::readFile(printer)) == testing::readGolden("hardcopy_1_200.txt"))
            << term << ": the printed file differs from the golden hard copy";
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << term;
    }
}

TEST(LineTerminal, UnknownOrEmptyTermIsRefused)
{
    for (const char* term : {"", "no-such-terminal"}) {
        PtyTerminal t({BRELKO42_BINARY}, onTerminal(term, "/dev/null"));
        EXPECT_EQ(t.waitExit(), std::optional<int>(2)) << "TERM=" << term;
        EXPECT_NE(t.rawOutput().find("this terminal cannot be used (check TERM)"), std::string::npos)
            << "TERM=" << term << "\n"
            << t.rawOutput();
        // The refusal also begins with "this terminal cannot", so the full notice is what tells
        // line mode from a refused start.
        EXPECT_EQ(t.rawOutput().find(kNotice), std::string::npos) << "TERM=" << term;
    }
}

}  // namespace
}  // namespace brelko
