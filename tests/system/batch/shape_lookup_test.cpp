// The shape table through the real binary: the figures `brelko42 shapes` lists against the
// published database read here on its own, the spellings of a name, the axis of least r, and
// the refusals of an unknown name or an axis a shape lacks.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/process_run.hpp"

namespace brelko {
namespace {

using testing::ProcessResult;

// The path is joined by the preprocessor's literal concatenation, so BRELKO42_SOURCE_DIR must
// expand to a string literal. The expected figures come straight from this file, without going
// through the binary under test.
constexpr const char* kDatabase = BRELKO42_SOURCE_DIR "/data/aisc-shapes-database-v16.0.csv";

// The vector is taken by value because the binary's path is inserted in front of the caller's
// arguments, as argv[0].
ProcessResult batch(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), BRELKO42_BINARY);
    return testing::runProcess(arguments, "");
}

// Cuts at every separator and knows no quoting, so a comma inside quotes would also cut. Empty
// fields are kept: "a,,b" gives "a", "" and "b". An empty text gives no fields at all, not one
// empty field.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator)) out.push_back(field);
    // getline reports nothing after a closing separator, so the last empty field is added here. A
    // listed shape without rz ends in a comma and would otherwise count six fields, not seven. For
    // output that ends in a newline, it also means a last empty row, which callers have to skip.
    if (!text.empty() && text.back() == separator) out.emplace_back();
    return out;
}

// Reads a figure as a float and returns its bits, so that "3.70" and "3.7" compare equal while a
// difference in the last bit does not. The text must not be empty: from_chars would fail, the
// failure would be recorded, and the bits of 0 returned.
std::uint32_t bitsOf(const std::string& text)
{
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The pointer check refuses trailing text: "26.5x" parses without an error code but stops
    // before the x.
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return std::bit_cast<std::uint32_t>(value);
}

// A shape's figures as texts, "" where none is given; keyed by "in:LABEL" or "mm:LABEL".
struct Figures {
    // The order matters: both readers fill this aggregate by position, as type, A, rx, ry, rz.
    std::string type, A, rx, ry, rz;
};
using FigureTable = std::map<std::string, Figures>;

// The published file by position: the header names repeat, the US half first.
FigureTable publishedFigures()
{
    std::ifstream in(kDatabase, std::ios::binary);
    std::string line;
    std::getline(in, line);
    const std::string bom = "\xEF\xBB\xBF";
    // Left in place, the byte order mark would become part of the first column's name, and looking
    // that column up by name would fail.
    if (line.starts_with(bom)) line.erase(0, bom.size());
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> header = split(line, ',');
    // Finds the column of the given occurrence of a name by counting down its own copy of the
    // parameter. The count drops only on a match, because && stops earlier otherwise: for
    // occurrence 2, the first match leaves 1, the second reaches 0 and returns its index. A
    // missing name records a failure and yields column 0, so reading goes on with wrong figures
    // but the test is already failed.
    const auto position = [&](const std::string& name, int occurrence) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name && --occurrence == 0) return i;
        ADD_FAILURE() << "no column " << name;
        return std::size_t{0};
    };
    FigureTable table;
    // The database writes an en dash, these three UTF-8 bytes, where a shape has no such figure.
    // It becomes "", the form Figures uses for none.
    const auto given = [](const std::string& text) { return text == "\xE2\x80\x93" ? std::string() : text; };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> fields = split(line, ',');
        // The size check comes first, so that a blank line, which splits into no fields, never
        // reaches fields[0].
        if (fields.size() != header.size() || fields[0].empty()) continue;
        // One row gives two entries, the inch shape from the first occurrence of each column and
        // the millimetre shape from the second. The prefix keeps them apart when both halves use
        // the same label, as with in:Pipe20STD and mm:Pipe20STD.
        for (const int half : {1, 2}) {
            const std::string units = half == 1 ? "in:" : "mm:";
            // Type is read from its first occurrence for both halves, unlike the figures.
            table[units + fields[position("AISC_Manual_Label", half)]] = {
                fields[position("Type", 1)], given(fields[position("A", half)]), given(fields[position("rx", half)]),
                given(fields[position("ry", half)]), given(fields[position("rz", half)])};
        }
    }
    return table;
}

// `brelko42 shapes --format csv`: name,type,units,A,rx,ry,rz.
FigureTable listedFigures(const std::string& pattern)
{
    const ProcessResult result = batch({"shapes", pattern, "--format", "csv"});
    // These are EXPECT checks because gtest's fatal assertions need a function returning void. The
    // code therefore goes on after a failure, and rows of a wrong width have to be filtered below.
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = split(result.out, '\n');
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "name,type,units,A,rx,ry,rz");
    FigureTable table;
    // Row 0 is the header, and the newline that ends the output leaves an empty last row.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].empty()) continue;
        const std::vector<std::string> f = split(rows[i], ',');
        EXPECT_EQ(f.size(), 7u) << rows[i];
        // The key is put together as publishedFigures does it: units "in" and name "W14X90" give
        // "in:W14X90".
        if (f.size() == 7) table[f[2] + ":" + f[0]] = {f[1], f[3], f[4], f[5], f[6]};
    }
    return table;
}

// A figure that is not published must be listed as empty, so a 0 in its place fails. Otherwise the
// floats are compared and not the texts, since the listing may drop a trailing zero.
void expectSameFigure(const std::string& listed, const std::string& published, const std::string& what)
{
    if (published.empty()) {
        EXPECT_EQ(listed, "") << what;
    } else {
        EXPECT_EQ(bitsOf(listed), bitsOf(published)) << what << ": listed " << listed << ", published " << published;
    }
}

TEST(ShapeTable, FiguresAreThePublishedOnes)
{
    const FigureTable published = publishedFigures();
    // The check figures the provenance gives, so that a misread file cannot pass unseen.
    ASSERT_TRUE(published.contains("in:W14X90"));
    // Compared as text, since these lines check the reading of the file itself: the published
    // "3.70" still has its zero here.
    EXPECT_EQ(published.at("in:W14X90").A, "26.5");
    EXPECT_EQ(published.at("in:W14X90").rx, "6.14");
    EXPECT_EQ(published.at("in:W14X90").ry, "3.70");

    const FigureTable listed = listedFigures("*");
    // Equal sizes, together with the last loop finding every published key in the listing, mean
    // that neither side has a shape the other lacks.
    EXPECT_EQ(listed.size(), published.size());
    const char* const acrossTheTypes[] = {
        "in:W14X90",
        "in:HP14X117",
        "in:M12X11.8",
        "in:S24X121",
        "in:C15X50",
        "in:MC18X58",
        "in:WT7X45",
        "in:MT6X5.9",
        "in:ST12X60.5",
        "in:L4X4X1/2",
        "in:2L4X4X1/2",
        "in:HSS8X8X1/2",
        "in:HSS6.625X0.500",
        "in:Pipe6STD",
        "mm:W360X134",
        "mm:L102X102X12.7",
        "mm:HSS203.2X203.2X12.7",
    };
    // Only these chosen shapes have their type compared; the loop over the whole table below
    // compares the four figures.
    for (const std::string key : acrossTheTypes) {
        ASSERT_TRUE(published.contains(key)) << key;
        ASSERT_TRUE(listed.contains(key)) << key;
        const Figures& p = published.at(key);
        const Figures& l = listed.at(key);
        EXPECT_EQ(l.type, p.type) << key;
        expectSameFigure(l.A, p.A, key + " A");
        expectSameFigure(l.rx, p.rx, key + " rx");
        expectSameFigure(l.ry, p.ry, key + " ry");
        expectSameFigure(l.rz, p.rz, key + " rz");
    }
    for (const auto& [key, p] : published) {
        // Fatal, because at() would throw on a missing key.
        ASSERT_TRUE(listed.contains(key)) << key << " is published but not listed";
        const Figures& l = listed.at(key);
        expectSameFigure(l.A, p.A, key + " A");
        expectSameFigure(l.rx, p.rx, key + " rx");
        expectSameFigure(l.ry, p.ry, key + " ry");
        expectSameFigure(l.rz, p.rz, key + " rz");
    }
}

TEST(ShapeTable, PatternsArePrefixesOrWildcards)
{
    // A pattern without an asterisk matches as a prefix, so SI:Pipe20 lists Pipe200STD as well as
    // Pipe20STD, but only from the SI half. HSS8X8* leaves out HSS18X8X1/2, where 8X8 occurs but
    // not directly after HSS. Case and blanks do not count: "W 360 x 13" finds W360X134.
    const struct {
        const char* pattern;
        std::vector<std::string> some;  // listed
        std::vector<std::string> none;  // not listed
    } cases[] = {
        {"w14", {"in:W14X90", "in:W14X22", "in:W14X873"}, {"in:W12X26", "mm:W360X134", "in:WT7X45"}},
        {"HSS8X8*", {"in:HSS8X8X1/2", "in:HSS8X8X1/8"}, {"in:HSS8X6X1/2", "in:HSS18X8X1/2"}},
        {"hss*x1/2", {"in:HSS8X8X1/2", "in:HSS6X4X1/2"}, {"in:HSS8X8X3/8"}},
        {"SI:Pipe20", {"mm:Pipe20STD", "mm:Pipe200STD"}, {"in:Pipe20STD"}},
        {"W 360 x 13", {"mm:W360X134"}, {"mm:W310X129"}},
    };
    for (const auto& c : cases) {
        const FigureTable listed = listedFigures(c.pattern);
        for (const std::string& key : c.some) EXPECT_TRUE(listed.contains(key)) << c.pattern << " lists no " << key;
        for (const std::string& key : c.none) EXPECT_FALSE(listed.contains(key)) << c.pattern << " lists " << key;
    }
    const ProcessResult nothing = batch({"shapes", "Q99"});
    // A pattern that matches nothing ends with status 1, while the refused solve options in the
    // last test end with 2.
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, "brelko42: no shape name matches \"Q99\"\n");
}

// `solve --format csv` with a shape: shape,axis,K,L,r,KLr,Scr,FS,Fa,Type.
std::vector<std::string> solvedRow(const std::vector<std::string>& more)
{
    // Everything a solve needs except r, which the caller supplies through a shape in the
    // arguments appended here.
    std::vector<std::string> arguments{"solve", "-E", "29000", "--Fy", "50", "-K", "1", "-L", "168", "--format", "csv"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ProcessResult result = batch(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = split(result.out, '\n');
    // An empty row makes the callers' check for ten fields fail before they index into it.
    if (rows.size() < 2) return {};
    return split(rows[1], ',');
}

TEST(ShapeTable, ANameIsMatchedWithoutCaseBlanksOrTheTimesSign)
{
    // The literal with the multiplication sign is in two pieces because a hex escape takes every
    // hex digit that follows: joined, \x97 would swallow the 90.
    for (const char* spelling : {"W14X90", "w14x90", "W14 X 90", " w14 x90 ",
                                 "W14\xC3\x97"
                                 "90"}) {
        const std::vector<std::string> row = solvedRow({"--shape", spelling});
        ASSERT_EQ(row.size(), 10u) << spelling;
        EXPECT_EQ(row[0], "W14X90") << spelling;
        EXPECT_EQ(row[1], "y") << spelling;
        EXPECT_EQ(row[4], "3.7") << spelling;
    }
}

TEST(ShapeTable, TheAxisIsTheOneOfLeastRUnlessChosen)
{
    // For W14X90, r is 6.14 about x and 3.7 about y, so y is the default; L4X4X1/2 has its least
    // r, 0.776, about z. In a pipe or round HSS, x and y have the same r, and x is expected.
    const struct {
        const char* shape;
        const char* axis;  // "" for the default
        const char* expectedAxis;
        const char* expectedR;
    } cases[] = {
        {"W14X90", "", "y", "3.7"},     {"W14X90", "x", "x", "6.14"},        {"W14X90", "Y", "y", "3.7"},
        {"WT7X45", "", "x", "1.66"},    {"2L4X4X1/2", "", "x", "1.21"},      {"L4X4X1/2", "", "z", "0.776"},
        {"L4X4X1/2", "x", "x", "1.21"}, {"HSS6.625X0.500", "", "x", "2.18"}, {"Pipe6STD", "", "x", "2.25"},
        {"W360X134", "", "y", "94"},    {"US:Pipe20STD", "", "x", "6.95"},   {"SI:Pipe20STD", "", "x", "8.53"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> more{"--shape", c.shape};
        // The default is tested by leaving --axis out, not by passing it an empty value.
        if (*c.axis) more.insert(more.end(), {"--axis", c.axis});
        const std::vector<std::string> row = solvedRow(more);
        ASSERT_EQ(row.size(), 10u) << c.shape;
        EXPECT_EQ(row[1], c.expectedAxis) << c.shape << " " << c.axis;
        EXPECT_EQ(row[4], c.expectedR) << c.shape << " " << c.axis;
        // The same numbers as the case with that r given.
        const ProcessResult given =
            batch({"solve", "-E", "29000", "--Fy", "50", "-K", "1", "-L", "168", "-r", c.expectedR, "--format", "csv"});
        const std::vector<std::string> rows = split(given.out, '\n');
        ASSERT_GE(rows.size(), 2u) << given.err;
        std::string results;
        // Drops shape and axis and joins the other eight columns again, K to Type, which are the
        // whole row of a solve without a shape. Equal rows also show that r goes in unconverted:
        // W360X134 must give what -r 94 gives.
        for (std::size_t i = 2; i < row.size(); ++i) results += (i > 2 ? "," : "") + row[i];
        EXPECT_EQ(results, rows[1]) << c.shape;
    }
}

TEST(ShapeTable, TheTextReportSaysWhichShapeAxisAndR)
{
    const ProcessResult result =
        batch({"solve", "-E", "200000", "--Fy", "345", "-K", "1", "-L", "4000", "--shape", "w360x134"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The name is reported in the table's spelling, not as typed, and the SI shape brings its own
    // unit. Only the start of the report is fixed here.
    EXPECT_TRUE(result.out.starts_with("Shape W360X134, y axis: r = 94 mm\n")) << result.out;
}

// The JSON listing is one valid document holding the same shapes, in the same order, as the
// CSV listing: one shape, a few, and many.
TEST(ShapeTable, TheJsonListingIsValidAndHoldsWhatTheCsvListingHolds)
{
    for (const char* pattern : {"w360x134", "W360X1*", "W*"}) {
        const ProcessResult csv = batch({"shapes", pattern, "--format", "csv"});
        const ProcessResult json = batch({"shapes", pattern, "--format", "json"});
        ASSERT_EQ(csv.status, 0) << pattern << ": " << csv.err;
        ASSERT_EQ(json.status, 0) << pattern << ": " << json.err;
        std::vector<std::string> csvNames;
        for (const std::string& row : split(csv.out, '\n'))
            if (!row.empty() && !row.starts_with("name,")) csvNames.push_back(split(row, ',').front());
        // With the last argument false, the parser returns a discarded value instead of throwing,
        // so bad output becomes a readable failure.
        const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << pattern << ": not valid JSON:\n" << json.out.substr(0, 400);
        ASSERT_TRUE(document.is_array()) << pattern;
        std::vector<std::string> jsonNames;
        for (const auto& shape : document) jsonNames.push_back(shape["name"].get<std::string>());
        EXPECT_EQ(jsonNames, csvNames) << pattern;
        // Two empty lists would also compare equal, so an empty listing has to fail by itself.
        EXPECT_FALSE(csvNames.empty()) << pattern;
    }
}

TEST(ShapeTable, UnknownNamesAndMissingAxesAreRefused)
{
    // A message ending in a newline is fixed up to the end of its line; the others fix only a
    // beginning. In the first case, the last character of W14X9O is the letter O, not a zero.
    const struct {
        const char* name;
        std::vector<std::string> more;
        std::string message;
    } cases[] = {
        {"lookalike letter", {"--shape", "W14X9O"}, "--shape: no shape is named \"W14X9O\"; the nearest: W14X90\n"},
        {"swapped digits", {"--shape", "W41X90"}, "--shape: no shape is named \"W41X90\"; the nearest: W14X90"},
        {"no z axis",
         {"--shape", "W14X90", "--axis", "z"},
         "--axis: W14X90 has no z axis; its axes are x (r = 6.14 in) and y (r = 3.7 in)\n"},
        {"no such axis", {"--shape", "W14X90", "--axis", "w"}, "--axis: \"w\" is not x, y or z\n"},
        {"in both halves",
         {"--shape", "pipe20std"},
         "--shape: \"pipe20std\" is both a US shape (in inches) and an SI one (in millimetres): write US:Pipe20STD "
         "or SI:Pipe20STD\n"},
        {"r and shape", {"--shape", "W14X90", "-r", "2"}, "-r and --shape are both given"},
        {"axis without shape", {"-r", "2", "--axis", "x"}, "--axis is taken with --shape only"},
        {"empty name", {"--shape", ""}, "--shape: the value is empty"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"solve", "-E", "29000", "--Fy", "50", "-K", "1", "-L", "168"};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const ProcessResult result = batch(arguments);
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        // Searched for and not compared whole, so other text may stand around the message.
        EXPECT_NE(result.err.find("brelko42: " + c.message), std::string::npos) << c.name << ": " << result.err;
    }
}

}  // namespace
}  // namespace brelko
