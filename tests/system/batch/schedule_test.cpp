// Schedules through `brelko42 solve --input`: a spreadsheet's file (byte-order mark, CR LF,
// quoted fields, columns the tool does not know, shapes, and a row for each way a row can
// fail) against golden files; each row against the single solve of its values; the headers
// that are refused; and a long schedule through a pipe, every row out and in order.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::ProcessResult;
using testing::readGolden;

// Puts the path of the built program first, so callers list only what follows it. The vector is
// taken by value, so the insert leaves a caller's own list alone. The ignored SIGPIPE stays in
// force for the rest of the test process.
ProcessResult batch(std::vector<std::string> arguments, const std::string& input = "")
{
    // A refused schedule is not read to its end: the write to its pipe fails, and must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    arguments.insert(arguments.begin(), BRELKO42_BINARY);
    return testing::runProcess(arguments, input);
}

// Plain cutting at the separator with no knowledge of quotes, so it suits only output whose fields
// hold no comma or line break. Empty text gives an empty vector.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator)) out.push_back(field);
    // std::getline yields nothing after a final separator. For commas that would lose an empty
    // last column, so "a,b," gets a third, empty field here; for lines the final newline only ends
    // the last one, and "x\ny\n" stays two.
    if (!text.empty() && text.back() == separator && separator == ',') out.emplace_back();
    return out;
}

// As a spreadsheet saves it: a byte-order mark, CR LF, quotes only where needed. Columns the
// tool does not know (floor, note) sit between and after its own.
const std::string kSchedule =
    "\xEF\xBB\xBFid,floor,name,E,Fy,K,L,r,shape,axis,note\r\n"
    "C-1,1,A992,29000,50,1,168,,W14X90,,\"grid A1, corner\"\r\n"
    "C-2,1,A992,29000,50,1,168,,w14 x 90,X,strong axis braced\r\n"
    "C-3,2,A36,29000,36,0.8,96,,L4X4X1/2,,\"angle \"\"brace\"\"\"\r\n"
    "C-4,2,A500,29000,46,1,144,,HSS6.625X0.500,,round\r\n"
    "C-5,3,S355,200000,355,1,4000,,W360X134,,SI: mm and MPa\r\n"
    "C-6,3,A36,29000,36,2.1,180,1.5,,,\"two\r\nlines\"\r\n"
    "C-7,4,A36,29000,36,1,120,,W14X9O,,unknown shape\r\n"
    "C-8,4,A36,29000,36,1,120,,W14X90,z,axis the shape lacks\r\n"
    "C-9,4,A36,29000,36,1,120,0,,,r = 0\r\n"
    "C-10,5,A36,29000,0,1,120,2,,,Fy = 0\r\n"
    "C-11,5,A36,29000,36,0.3,120,2,,,K below 0.5\r\n"
    "C-12,5,A36,29000psi,36,1,120,2,,,trailing letters\r\n"
    "C-13,6,A36,29000,36,1,120,2,W14X90,,r and shape\r\n"
    "C-14,6,A36,29000,36,1,120\r\n"
    "C-15,6,A\xC3\x28,29000,36,1,120,2,,,not UTF-8\r\n"
    "C-16,7,A36,29000,36,1,120,,,,neither r nor shape\r\n"
    "C-17,7,A36,3.5e38,36,1,120,2,,,beyond single precision\r\n"
    "C-18,7,A36,29000,36,1,120,2,,,\"last, and good\"\r\n";

TEST(Schedule, SpreadsheetFileAgainstTheGoldenFiles)
{
    const ProcessResult csv = batch({"solve", "--input", "-"}, kSchedule);
    // Status 1 means the schedule was read but some rows failed; the refusals tested further down
    // give 2.
    EXPECT_EQ(csv.status, 1) << csv.err;
    EXPECT_EQ(csv.out, readGolden("schedule_out.csv"));
    EXPECT_EQ(csv.err, readGolden("schedule_err.txt"));

    const ProcessResult json = batch({"solve", "--input", "-", "--format", "json"}, kSchedule);
    EXPECT_EQ(json.status, 1) << json.err;
    EXPECT_EQ(json.out, readGolden("schedule_out.jsonl"));
    // The messages must not depend on the output format, so one golden file serves both runs.
    EXPECT_EQ(json.err, csv.err);
}

TEST(Schedule, AFileIsNamedInTheMessagesWithTheLine)
{
    const std::string path = ::testing::TempDir() + "/schedule_named.csv";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << "E,Fy,K,L,r\n29000,36,1,120,2\n29000,36,1,120,0\n";
    const ProcessResult result = batch({"solve", "--input", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "brelko42: " + path + ":3: Division by zero (K = 1, L = 120, r = 0)\n");
    // The header and both rows: the row that failed still has its line in the output.
    EXPECT_EQ(split(result.out, '\n').size(), 3u) << result.out;

    const ProcessResult missing = batch({"solve", "--input", path + ".none"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "brelko42: cannot open " + path + ".none: No such file or directory\n");
}

// The values of a row as solve options: "-E", "29000", ... and -r or --shape with --axis.
struct RowCase {
    // Kept as text so that the schedule and the command line receive exactly the same characters.
    // Either r or shape is empty, and an empty axis means no --axis is passed.
    std::string E, Fy, K, L, r, shape, axis;
};

// Builds 4 * 3 * 3 * 4 = 144 rows, solves them in one run, then starts one process per row and
// compares the printed fields as text, so even a difference in rounding or format fails.
TEST(Schedule, EachRowIsTheSingleSolveOfItsValues)
{
    std::vector<RowCase> rows;
    // The first element spells out std::pair because the list's type is deduced from it; the bare
    // braces after it could not supply one.
    for (const auto& [E, Fy] : {std::pair{"29000", "36"}, {"29000", "50"}, {"29000000", "36000"}, {"200000", "355"}})
        for (const char* K : {"0.5", "1", "2.1"})
            for (const char* L : {"96", "240", "4000"}) {
                rows.push_back({E, Fy, K, L, "1.7", "", ""});
                rows.push_back({E, Fy, K, L, "", "W14X90", ""});
                rows.push_back({E, Fy, K, L, "", "L4X4X1/2", "x"});
                rows.push_back({E, Fy, K, L, "", "W360X134", ""});
            }
    std::string schedule = "E,Fy,K,L,r,shape,axis\n";
    for (const RowCase& row : rows)
        schedule +=
            row.E + "," + row.Fy + "," + row.K + "," + row.L + "," + row.r + "," + row.shape + "," + row.axis + "\n";
    const ProcessResult all = batch({"solve", "--input", "-"}, schedule);
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = split(all.out, '\n');
    // Fatal on a mismatch, since the loop below indexes lines by row.
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], "E,Fy,K,L,r,shape,axis,KLr,Scr,FS,Fa,Type,error");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowCase& row = rows[i];
        std::vector<std::string> arguments{"solve", "-E", row.E, "--Fy",     row.Fy, "-K",
                                           row.K,   "-L", row.L, "--format", "csv"};
        if (row.shape.empty()) {
            arguments.insert(arguments.end(), {"-r", row.r});
        } else {
            arguments.insert(arguments.end(), {"--shape", row.shape});
            if (!row.axis.empty()) arguments.insert(arguments.end(), {"--axis", row.axis});
        }
        const ProcessResult single = batch(arguments);
        ASSERT_EQ(single.status, 0) << single.err;
        // Single: [shape,axis,]K,L,r,KLr,Scr,FS,Fa,Type. Schedule: E,Fy,K,L,r,shape,axis,KLr,...,Type,error.
        const std::vector<std::string> one = split(split(single.out, '\n').at(1), ',');
        const std::vector<std::string> got = split(lines[i + 1], ',');
        // A good row ends in a comma with an empty error after it; split keeps that field, which
        // makes the thirteenth.
        ASSERT_EQ(got.size(), 13u) << lines[i + 1];
        // A single solve by shape puts shape and axis in front, moving the rest by two: r is
        // one[2] for a row with r and one[4] for a row with a shape.
        const std::size_t at = row.shape.empty() ? 0 : 2;
        EXPECT_EQ(got[4], one[at + 2]) << "r of row " << i + 2 << ": " << lines[i + 1];
        if (!row.shape.empty()) {
            // Compared even where the row left its axis empty, so the schedule must fill in the
            // same axis that the single solve reports.
            EXPECT_EQ(got[6], one[1]) << "axis of row " << i + 2;
        }
        // KLr, Scr, FS, Fa and Type, which are adjacent in both outputs: got[7] to got[11] against
        // one[3] to one[7], or one[5] to one[9] with a shape.
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(got[7 + k], one[at + 3 + k]) << "column " << k << " of row " << i + 2 << ": " << lines[i + 1];
        EXPECT_EQ(got[12], "") << "row " << i + 2;
    }
}

// The number in a message is the header's own line with blank lines counted, hence 3 after two of
// them; with no header there is no number. The " fy " case shows that column names match
// regardless of case and surrounding spaces.
TEST(Schedule, AHeaderThatCannotBeUsedIsRefusedWithNothingOnStandardOutput)
{
    const struct {
        const char* name;
        std::string input;
        std::string message;
    } cases[] = {
        {"empty", "", "standard input: the schedule has no header row"},
        {"blank lines only", "\r\n\n", "standard input: the schedule has no header row"},
        {"a mark alone", "\xEF\xBB\xBF", "standard input: the schedule has no header row"},
        {"no E", "\xEF\xBB\xBFid,Fy,K,L,r\r\nC-1,36,1,120,2\r\n", "standard input:1: the header has no column E"},
        {"no L after blank lines", "\n\nE,Fy,K,r\n", "standard input:3: the header has no column L"},
        {"no r or shape", "E,Fy,K,L,axis\n", "standard input:1: the header has no column r or shape"},
        {"a column twice", "E,Fy,K,L,r, fy \n", "standard input:1: the header names the column Fy twice"},
        {"axis without shape", "E,Fy,K,L,r,axis\n",
         "standard input:1: the header has a column axis but no column shape"},
        {"not UTF-8", "E,Fy,K,L,r,\xFF\n", "standard input:1: the header is not valid UTF-8"},
        {"unclosed quote", "E,Fy,K,L,\"r\n1,2,3,4,5\n",
         "standard input:1: the header has a quoted field that is not closed"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = batch({"solve", "--input", "-"}, c.input);
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        EXPECT_EQ(result.err, "brelko42: " + c.message + "\n") << c.name;
    }
}

TEST(Schedule, OptionsThatTheColumnsGiveAreRefusedWithInput)
{
    const struct {
        std::vector<std::string> more;
        std::string message;
    } cases[] = {
        {{"-E", "29000"}, "-E is not taken with --input: the schedule's columns give it"},
        {{"--shape", "W14X90"}, "--shape is not taken with --input: the schedule's columns give it"},
        {{"--format", "text"}, "--format: text is not written for a schedule: csv or json"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"solve", "--input", "-"};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        // The header is a usable one, so the refusal can come only from the added option.
        const ProcessResult result = batch(arguments, "E,Fy,K,L,r\n");
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        // Only the start is compared, so further text may follow the message.
        EXPECT_TRUE(result.err.starts_with("brelko42: " + c.message + "\n")) << result.err;
    }
}

// Its memory is measured by the benchmark (bench/schedule_bench.sh); here every row must come
// out, in order, within the process limit.
TEST(Schedule, TwoHundredThousandRowsThroughAPipeComeOutInOrder)
{
    constexpr int kRows = 200000;
    std::string schedule = "id,E,Fy,K,L,r,shape\r\n";
    for (int i = 1; i <= kRows; ++i) {
        // Odd rows get Fy 36 and even rows 50, while L runs from 60 to 359 and starts again at 60
        // when i is a multiple of 300.
        schedule += "R" + std::to_string(i) + ",29000," + (i % 2 ? "36" : "50") + ",1," + std::to_string(60 + i % 300);
        // Every third row leaves r empty and names a shape: row 3 is "R3,29000,36,1,63,,W14X90",
        // row 1 is "R1,29000,36,1,61,1.5,".
        schedule += i % 3 ? ",1.5,\r\n" : ",,W14X90\r\n";
    }
    const ProcessResult result = batch({"solve", "--input", "-"}, schedule);
    // Checked first and fatal, because output cut short by the limit would make the later failures
    // misleading.
    ASSERT_FALSE(result.killedAtLimit);
    EXPECT_EQ(result.status, 0) << result.err.substr(0, 500);
    EXPECT_EQ(result.err, "");
    std::istringstream out(result.out);
    std::string line;
    std::getline(out, line);
    // The schedule has no axis column, yet the output gains one after shape.
    EXPECT_EQ(line, "id,E,Fy,K,L,r,shape,axis,KLr,Scr,FS,Fa,Type,error");
    int row = 0;
    while (std::getline(out, line)) {
        ++row;
        // The comma keeps R1 from matching R10.
        const std::string id = "R" + std::to_string(row) + ",";
        ASSERT_TRUE(line.starts_with(id)) << "row " << row << ": " << line;
        // The closing comma shows an empty error field, and a carriage return left at the end
        // would fail too. Being fatal, the check reports one bad row instead of thousands.
        ASSERT_TRUE(line.ends_with(",Short,") || line.ends_with(",Slender,")) << line;
    }
    // The loop checks only rows that arrived; this catches any missing from the end.
    EXPECT_EQ(row, kRows);
}

}  // namespace
}  // namespace brelko
