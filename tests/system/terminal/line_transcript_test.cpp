// The line-by-line mode as a whole: both roads typed on a terminal without cursor addressing
// (TERM=dumb), the whole transcript (the program's lines and the terminal's echo of each
// answer) compared with a golden file byte for byte: the blanks after each prompt, the empty
// line between two screens, the rows that scroll off before the next wait, the last screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

// The transcript with the terminal's "\r\n" as "\n", or the failure that stopped the road.
// Each step's keys are typed once the program has written its text (new since the keys before),
// which it writes last before it waits: so the terminal's echo always follows its prompt.
std::string transcriptOf(const testing::Road& road, const std::string& printer)
{
    PtyOptions options;
    options.term = "dumb";
    options.env = {"BRELKO42_PRINTER=" + printer};
    PtyTerminal terminal({BRELKO42_BINARY}, options);
    testing::RoadWalk walk;
    walk.timeout = 10s;
    walk.watch = testing::RoadWatch::NewOutput;
    if (const ::testing::AssertionResult walked = testing::walkRoad(terminal, road, walk); !walked)
        return std::string("never shown: ") + walked.message();
    if (terminal.waitExit(10s) != std::optional<int>(0)) return "no normal end\n" + terminal.rawOutput();
    return testing::withUnixLineEnds(terminal.rawOutput());
}

std::string printerFile(const char* name)
{
    const std::string path = ::testing::TempDir() + name;
    std::remove(path.c_str());
    return path;
}

TEST(LineTranscript, SingleColumnRoadIsTheGoldenTranscript)
{
    const testing::Road road = {
        {"Written by Quennard, PE", "\r"},
        {"Enter Material Name / Specification", "A36 steel, hot rolled\r"},
        {"Modulus of elasticity, E  ?", "29000000\r"},
        {"Yield strength, Fy  ?", "36000\r"},
        {"Are Values Correct ?  Y/N  ?", "Y\r"},
        {"table of allowable stresses  ?", "C\r"},
        {"Enter Column Identification", "Column C-1\r"},
        {"Is Identification Correct ?", "Y\r"},
        {"Enter K  ?", "1\r"},
        {"Enter L (inches)  ?", "120\r"},
        {"Enter R (inches)  ?", "2\r"},
        {"Are Values Correct ?    Y/N  ?", "Y\r"},
        {"Short", "\r"},
        {"to exit", "x\r"},
        {"Letter selected must be either R, P, or E", "\r"},
        {"to exit", "R\r"},
        {"to change its corresponding value", "L\r"},
        {"Enter  L  ?", "300\r"},
        {"Slender", "\r"},
        {"to exit", "P\r"},
        {"to exit", "E\r"},
        {"Enter choice by number", "1\r"},
        {"Press any key to begin", "\r"},
        {"to exit", "E\r"},
        {"Enter choice by number", "2\r"},
    };
    const std::string printer = printerFile("line_transcript_single.txt");
    testing::expectGolden("line_single_transcript.txt", transcriptOf(road, printer));
    const std::string paper = testing::withUnixLineEnds(testing::readFile(printer));
    EXPECT_NE(paper.find("   1.000    300.000      2.000"), std::string::npos) << paper;
}

TEST(LineTranscript, TableRoadIsTheGoldenTranscript)
{
    const testing::Road road = {
        {"Written by Quennard, PE", "\r"},           {"Enter Material Name / Specification", "A36\r"},
        {"Modulus of elasticity, E  ?", "29000\r"},  {"Yield strength, Fy  ?", "36\r"},
        {"Are Values Correct ?  Y/N  ?", "Y\r"},     {"table of allowable stresses  ?", "T\r"},
        {"Enter lowest value of KL/r  ?", "0\r"},    {"Enter lowest value of KL/r  ?", "100\r"},
        {"Enter highest value of KL/r  ?", "140\r"}, {"Print hard copy ?", "N\r"},
        {"Enter choice by number", "3\r"},           {"Print hard copy ?", "Y\r"},
    };
    const std::string printer = printerFile("line_transcript_table.txt");
    testing::expectGolden("line_table_transcript.txt", transcriptOf(road, printer));
    EXPECT_NE(testing::readFile(printer).find("          140"), std::string::npos);
}

}  // namespace
}  // namespace brelko
