// The real binary in stream mode: a script of lines on standard input, the screen
// transcript on standard output, and the end of input reported with status 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/process_run.hpp"
#include "support/scripted_console.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::readFile;

using testing::runProcess;

// Two bytes long, which is why the check on the last screen takes the last two characters of the
// output.
const std::string kFormFeed = "\f\n";

TEST(StreamMode, SingleColumnRoadGivesTheTranscriptAndThePrintout)
{
    const std::string printerFile = ::testing::TempDir() + "stream_printout.txt";
    // A printout left by an earlier run would sit at the same path and could pass for this run's,
    // so it goes first.
    std::remove(printerFile.c_str());
    // P is given twice, so the golden printout holds the report two times; the lines after it
    // bring the program to its own end, hence status 0.
    const std::string script = " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\nP\nE\n2\n";
    const auto result = runProcess({BRELKO42_BINARY}, script, {"BRELKO42_PRINTER=" + printerFile});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    testing::expectGolden("stream_single_transcript.txt", result.out);
    // Line ends are converted before comparing, so this check does not tell which ones the program
    // writes.
    EXPECT_EQ(testing::withUnixLineEnds(readFile(printerFile)), testing::readGolden("report_first_then_again.txt"));
    EXPECT_EQ(result.out.substr(result.out.size() - 2), kFormFeed) << "the last screen is closed by a form-feed line";
}

TEST(StreamMode, ScriptEndingEarlyReportsItAndKeepsThePrintout)
{
    const std::string printerFile = ::testing::TempDir() + "stream_early.txt";
    std::remove(printerFile.c_str());
    // The complete script cut after its first P: input runs out with the program still asking,
    // which gives status 1.
    const std::string script = " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\n";
    const auto result = runProcess({BRELKO42_BINARY}, script, {"BRELKO42_PRINTER=" + printerFile});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "brelko42: input ended before the program finished\n");
    EXPECT_NE(result.out.find("Enter  -P-  to print"), std::string::npos)
        << "the screen at the end is in the transcript";
    // One P printed less than the golden holds, so only the first 20 characters are compared: the
    // printout was begun and kept, not that it is complete.
    EXPECT_EQ(testing::withUnixLineEnds(readFile(printerFile)).substr(0, 20),
              testing::readGolden("report_first_then_again.txt").substr(0, 20));
}

TEST(StreamMode, ControlBytesAndLongLinesNeverReachTheTranscriptRaw)
{
    // ESC, BEL and 0x01 are dropped and leave "ab[31mc"; 0xff and 0xfe can't occur in UTF-8, and
    // each becomes its own U+FFFD.
    std::string name = "ab\x1b[31mc\x07\x01\xff\xfe";
    name += std::string(100000, 'x');
    const std::string script = " \n" + name + "\n1\n2\nY\nq\n";
    const auto result = runProcess({BRELKO42_BINARY}, script);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.out.find('\x07'), std::string::npos);
    EXPECT_NE(result.out.find("ab[31mc\xef\xbf\xbd\xef\xbf\xbd"), std::string::npos) << "invalid bytes show as U+FFFD";
}

// A line typed at the material name prompt is typed key by key: its Tab and Ctrl-C act as
// those keys, and it holds 255 characters however many bytes each takes, the 256th refused.
TEST(StreamMode, ALineIsTypedKeyByKey)
{
    const std::string fourBytes = "\xf0\x90\x8d\x88";  // U+10348
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    // The break literal is split because "e" is a hex digit and would be read as part of \x03. Tab
    // stops count from the start of the typed line, not of the screen: 15 prompt columns plus 8
    // put B in column 23, counted from 0. In the last case 65 + 80 + 80 + 30 = 255, so accepting
    // the 256th character would make the final row 31 long.
    const struct {
        const char* name;
        std::string line;
        int status;
        std::string row;
    } cases[] = {
        {"Ctrl-C is the break key",
         "Ste\x03"
         "el",
         0, "               Ste*Break*\n"},
        {"Tab moves to the next stop of eight", "A\tB", 1, "               A       B\n"},
        {"Tab at the start of the line", "\tB", 1, "                       B\n"},
        // After the prompt's 15 columns the line fills 65, 80 and 80 cells and leaves 30.
        {"256 characters of four bytes each", repeated(fourBytes, 256), 1, "\n" + repeated(fourBytes, 30) + "\n"},
    };
    for (const auto& c : cases) {
        const auto result = runProcess({BRELKO42_BINARY}, " \n" + c.line + "\n", {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        // Status 1 means the script ran out after the line; the break ends the run before that,
        // with 0.
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_NE(result.out.find(c.row), std::string::npos) << c.name << "\n" << result.out;
        EXPECT_EQ(result.out.find("Hit any key"), std::string::npos) << c.name << ": no closing prompt when redirected";
    }
}

TEST(StreamMode, FatalReportWritesItsLineOnly)
{
    // The 0 stands where the other scripts give 36000. The run ends through the report and not for
    // lack of input, so the status is 0.
    const auto result = runProcess({BRELKO42_BINARY}, " \nA36\n29000000\n0\nY\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\nDivision by zero in module BRELKO42 at address 1B42:0120\n"), std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace brelko
