// The batch tool through the real binary: text output against the interactive printouts, csv
// and json read back to the engine's single-precision values, the SVG column curve validated
// and rendered, and the refused command lines and engine faults.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/column_formula.hpp"
#include "support/process_run.hpp"
#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::ProcessResult;
using testing::readGolden;

// Numbers parsed as single precision (strtof), so that a value reads back without a detour
// through double.
using SingleJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

constexpr int kExitToolMissing = 127;  // /usr/bin/env's status when the tool is not found

// The arguments go to the program as separate strings with no shell between, so quotes, control
// characters and empty arguments in the cases need no escaping.
ProcessResult batch(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), BRELKO42_BINARY);
    return testing::runProcess(arguments, "");
}

// Going through env lets PATH find the tool and turns a missing one into status 127, which the
// callers tell apart from the tool's own failures.
ProcessResult tool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "/usr/bin/env");
    return testing::runProcess(arguments, "");
}

// A final line end adds no empty entry: "a\nb\n" gives two lines. A carriage return would stay in
// the line and make the comparisons fail.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Splits at every comma and knows no quoting. An empty last field is lost, so "a,b," gives two
// fields; the callers check the count before they index.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) out.push_back(field);
    return out;
}

// The whole text must be a number, with nothing before or after it. A failure is recorded as a
// test failure and 0 is returned, so the caller carries on.
float parseSingle(const std::string& text)
{
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

// Comparing bit patterns is stricter than comparing floats: 0 and -0 differ here, though == calls
// them equal.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The text reads back to the value, and one significant digit fewer would not.
void expectShortestFor(const std::string& text, float expected)
{
    EXPECT_EQ(bitsOf(parseSingle(text)), bitsOf(expected)) << text;
    // Counts the significant digits of the mantissa. "126.09918" gives 12609918, eight digits, so
    // the value is then written with seven as 126.0992, which must read back to another float.
    std::string digits;
    for (const char c : text.substr(0, text.find('e')))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    // Zeros at either end only place the decimal point: "0.05" counts as one digit and "29000" as
    // two. For a plain "0" nothing is left.
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    // One digit cannot be shortened, and zero has none.
    if (digits.size() < 2) return;
    char shorter[64];
    // The conversion to double is exact, so the shorter text is rounded from the very value under
    // test.
    const auto end = std::to_chars(shorter, shorter + sizeof shorter, static_cast<double>(expected),
                                   std::chars_format::general, static_cast<int>(digits.size()) - 1);
    EXPECT_NE(bitsOf(parseSingle(std::string(shorter, end.ptr))), bitsOf(expected)) << text << " has a digit too many";
}

// The texts of the numbers with a fraction or an exponent in a JSON document, as written.
struct FractionTexts : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::string> texts;
    // The parser hands over the number's source text beside its value. Only that text shows
    // whether a digit too many was written, since the parsed value is the same.
    bool number_float(double, const std::string& text) override
    {
        texts.push_back(text);
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    // Whole numbers are passed over, so KLr in the table rows does not reach the digit check.
    bool number_integer(std::int64_t) override { return true; }
    bool number_unsigned(std::uint64_t) override { return true; }
    bool string(std::string&) override { return true; }
    bool binary(nlohmann::json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(std::string&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false stops the parse and makes sax_parse return false, which the test asserts
    // against. The other handlers return true to go on.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

struct EngineRow {
    float KLr;
    ColumnStresses stresses;
};

// The table rows of E = 29,000 and Fy = 36 straight from the engine, as the table fill makes them.
std::vector<EngineRow> engineTable(float E, float Fy, float& Cc)
{
    // Cc is handed back through the reference, since the callers need it beside the rows. The
    // float counter is exact for whole numbers this small, so there are 200 rows and rows[i] holds
    // KL/r = i + 1.
    Cc = computeCc(E, Fy);
    std::vector<EngineRow> rows;
    for (float KLr = 1; KLr <= 200; KLr += 1) rows.push_back({KLr, columnStresses(KLr, Cc, E, Fy)});
    return rows;
}

// Runs both commands with E and Fy in psi and compares the whole output with the stored printouts,
// so a changed blank or heading fails here too.
TEST(BatchText, IsTheInteractivePrintoutWithUnixLineEnds)
{
    const ProcessResult table =
        batch({"table", "-E", "29000000", "--Fy", "36000", "--name", "A36", "--format", "text"});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.err, "");
    EXPECT_EQ(table.out, readGolden("hardcopy_1_200.txt"));

    const ProcessResult solve = batch({"solve", "-E", "29000000", "--Fy", "36000", "-K", "1", "-L", "120", "-r", "2",
                                       "--name", "A36", "--id", "Column C-1", "--format", "text"});
    EXPECT_EQ(solve.status, 0) << solve.err;
    EXPECT_EQ(solve.err, "");
    // The first printing of that report: the twelve heading lines, the case and two empty lines.
    const std::vector<std::string> report = lines(readGolden("report_first_then_again.txt"));
    // Stops the test before the loop could read past the end of a short report.
    ASSERT_GE(report.size(), 15u);
    std::string firstPrinting;
    // lines() removed the line ends, so they are put back as plain "\n" before the comparison.
    for (std::size_t i = 0; i < 15; ++i) firstPrinting += report[i] + "\n";
    EXPECT_EQ(solve.out, firstPrinting);
}

TEST(BatchCsv, TableReadsBackToTheEngineValues)
{
    float Cc = 0;
    const std::vector<EngineRow> expected = engineTable(29000, 36, Cc);
    const ProcessResult result = batch({"table", "-E", "29000", "--Fy", "36", "--format", "csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = lines(result.out);
    // One heading line and the 200 rows.
    ASSERT_EQ(rows.size(), 201u);
    EXPECT_EQ(rows[0], "KLr,Scr,FS,Fa,Type");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> row = fields(rows[i + 1]);
        ASSERT_EQ(row.size(), 5u) << rows[i + 1];
        const ColumnStresses& stresses = expected[i].stresses;
        EXPECT_EQ(row[0], std::to_string(i + 1));
        expectShortestFor(row[1], stresses.Scr);
        expectShortestFor(row[2], stresses.FS);
        expectShortestFor(row[3], stresses.Fa);
        // Cc is 126.09918 for this steel, so 126 is the last whole KL/r of the short kind and 127
        // the first slender one.
        EXPECT_EQ(row[4], i + 1 <= 126 ? "Short" : "Slender") << rows[i + 1];
    }
}

TEST(BatchCsv, SolveGivesTheCaseWithItsKLr)
{
    // KL/r is 1 * 120 / 2 = 60, well below the Cc of 126.09918, hence "Short" at the end. The
    // engine is given the same numbers the command line holds, so both must agree to the last bit.
    const float KLr = slendernessRatio(1, 120, 2);
    const ColumnStresses expected = columnStresses(KLr, computeCc(29000000, 36000), 29000000, 36000);
    const ProcessResult result =
        batch({"solve", "-E", "29000000", "--Fy", "36000", "-K", "1", "-L", "120", "-r", "2", "--format", "csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = lines(result.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "K,L,r,KLr,Scr,FS,Fa,Type");
    const std::vector<std::string> row = fields(rows[1]);
    ASSERT_EQ(row.size(), 8u);
    expectShortestFor(row[0], 1);
    expectShortestFor(row[1], 120);
    expectShortestFor(row[2], 2);
    expectShortestFor(row[3], KLr);
    expectShortestFor(row[4], expected.Scr);
    expectShortestFor(row[5], expected.FS);
    expectShortestFor(row[6], expected.Fa);
    EXPECT_EQ(row[7], "Short");
}

TEST(BatchJson, TableReadsBackBitExact)
{
    float Cc = 0;
    const std::vector<EngineRow> expected = engineTable(29000, 36, Cc);
    // The quotes in the name have to be escaped in the JSON, or the parse below would fail.
    const ProcessResult result =
        batch({"table", "-E", "29000", "--Fy", "36", "--name", "A36 \"rolled\"", "--format", "json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const SingleJson document = SingleJson::parse(result.out);
    EXPECT_EQ(document["material"]["name"], "A36 \"rolled\"");
    EXPECT_EQ(document["material"]["E"].get<float>(), 29000.0f);
    EXPECT_EQ(document["material"]["Fy"].get<float>(), 36.0f);
    EXPECT_EQ(bitsOf(document["Cc"].get<float>()), bitsOf(Cc));
    const SingleJson& rows = document["rows"];
    ASSERT_EQ(rows.size(), 200u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SingleJson& row = rows[i];
        const ColumnStresses& stresses = expected[i].stresses;
        // KL/r is compared as a whole number, the stresses by their bits.
        EXPECT_EQ(row["KLr"].get<int>(), static_cast<int>(i + 1));
        EXPECT_EQ(bitsOf(row["Scr"].get<float>()), bitsOf(stresses.Scr)) << row.dump();
        EXPECT_EQ(bitsOf(row["FS"].get<float>()), bitsOf(stresses.FS)) << row.dump();
        EXPECT_EQ(bitsOf(row["Fa"].get<float>()), bitsOf(stresses.Fa)) << row.dump();
        EXPECT_EQ(row["Type"], i + 1 <= 126 ? "Short" : "Slender") << row.dump();
    }
    // A second pass over the same text: the document parsed above holds only values and no longer
    // knows how they were written.
    FractionTexts numbers;
    ASSERT_TRUE(nlohmann::json::sax_parse(result.out, &numbers));
    // Scr, FS and Fa in 200 rows make 600 numbers, and Cc = 126.09918 is one more. The count also
    // proves that the loop below has something to check.
    EXPECT_GT(numbers.texts.size(), 3 * 200u);
    // The expected value is taken from the text itself, so this checks only that no digit could be
    // spared; the values were compared above.
    for (const std::string& text : numbers.texts) expectShortestFor(text, parseSingle(text));
}

TEST(BatchJson, SolveHoldsTheIdentificationAndTheCase)
{
    // 1.2, 143.7 and 1.9 have no exact binary form, so a value rounded on its way in or out would
    // show in the bits. KL/r comes to about 90.8, below the Cc of about 107 for Fy = 50.
    const float KLr = slendernessRatio(1.2f, 143.7f, 1.9f);
    const ColumnStresses expected = columnStresses(KLr, computeCc(29000, 50), 29000, 50);
    const ProcessResult result = batch({"solve", "-E", "29000", "--Fy", "50", "-K", "1.2", "-L", "143.7", "-r", "1.9",
                                        "--id", "Column <B-2>", "--format", "json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const SingleJson document = SingleJson::parse(result.out);
    EXPECT_EQ(bitsOf(document["Cc"].get<float>()), bitsOf(computeCc(29000, 50)));
    EXPECT_EQ(bitsOf(document["material"]["E"].get<float>()), bitsOf(29000.0f));
    EXPECT_EQ(bitsOf(document["material"]["Fy"].get<float>()), bitsOf(50.0f));
    EXPECT_EQ(document["identification"], "Column <B-2>");
    ASSERT_EQ(document["rows"].size(), 1u);
    const SingleJson& row = document["rows"][0];
    EXPECT_EQ(bitsOf(row["K"].get<float>()), bitsOf(1.2f));
    EXPECT_EQ(bitsOf(row["L"].get<float>()), bitsOf(143.7f));
    EXPECT_EQ(bitsOf(row["r"].get<float>()), bitsOf(1.9f));
    EXPECT_EQ(bitsOf(row["KLr"].get<float>()), bitsOf(KLr));
    EXPECT_EQ(bitsOf(row["Scr"].get<float>()), bitsOf(expected.Scr));
    EXPECT_EQ(bitsOf(row["FS"].get<float>()), bitsOf(expected.FS));
    EXPECT_EQ(bitsOf(row["Fa"].get<float>()), bitsOf(expected.Fa));
    EXPECT_EQ(row["Type"], std::string(expected.typeLabel));
}

// A position in the SVG's own units, y growing downwards; the render check uses it as a pixel
// position as well.
struct Point {
    double x, y;
};

// The start tag of the element with this id.
std::string elementWithId(const std::string& svg, const std::string& id)
{
    // Finds the id, then goes back to the tag's "<" and on to its ">". This relies on no raw ">"
    // in an attribute after the id. An unknown id gives the empty text.
    const std::size_t at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const std::size_t start = svg.rfind('<', at);
    return svg.substr(start, svg.find('>', at) - start + 1);
}

std::string attributeOf(const std::string& element, const std::string& name)
{
    // The leading space makes the name match as a whole: without it, a search for "x" would also
    // stop at cx="...".
    const std::string key = " " + name + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return element.substr(start, element.find('"', start) - start);
}

// Reads pairs such as "95.00,40.00" separated by blanks. A missing element or attribute gives no
// points, which the callers notice by the count.
std::vector<Point> polylinePoints(const std::string& svg, const std::string& id)
{
    std::vector<Point> points;
    std::istringstream in(attributeOf(elementWithId(svg, id), "points"));
    for (std::string pair; in >> pair;) {
        const std::size_t comma = pair.find(',');
        points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
    }
    return points;
}

// Three bytes to a pixel, row after row without padding. A width of 0 means that the picture could
// not be read.
struct Image {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;

    // Whether a pixel within `radius` of p is inked in the colour the test accepts.
    template <typename Accept>
    bool inkedNear(Point p, int radius, Accept accept) const
    {
        // Looks through a square of 2 * radius + 1 pixels a side, because smoothing and rounding
        // may move the ink off the exact spot.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
                // Pixels beyond the border are passed over; a square wholly outside the picture
                // gives false.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                // In a picture 800 wide, the pixel at x = 10, y = 2 starts at byte (2 * 800 + 10)
                // * 3 = 4830.
                const png_byte* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                if (accept(pixel[0], pixel[1], pixel[2])) return true;
            }
        return false;
    }
};

// Uses libpng's simplified interface, where the version must be set before the first call.
Image readPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // Set only after the header was read, since beginning the read fills in the file's own format.
    // The buffer size on the next line is worked out from it.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
    // The size is filled in last, so a picture that fails halfway still has width 0.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

// White and grey have equal red and blue and pass neither colour test; a smoothed edge such as
// (100, 100, 160) still counts as blue, with a difference of 60.
bool bluish(int r, int, int b) { return b - r > 40; }
bool reddish(int r, int, int b) { return r - b > 40; }
// Excludes the light background by the limit of 170 and both curves by the small distance between
// red and blue.
bool darkGrey(int r, int g, int b) { return r < 170 && g < 170 && b < 170 && std::abs(r - b) < 20; }

// Checks the drawing in three stages: the file as XML, its coordinates against the engine's rows,
// and the rendered pixels at those coordinates. The name holds each of the five characters XML
// escapes.
TEST(BatchSvg, CurveValidatesRendersAndMarksCc)
{
    float Cc = 0;
    const std::vector<EngineRow> rows = engineTable(29000, 36, Cc);
    const ProcessResult result =
        batch({"table", "-E", "29000", "--Fy", "36", "--name", "A36 <\"rolled\" & 'hot'>", "--format", "svg"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = result.out;
    const std::string svgPath = ::testing::TempDir() + "batch_curve.svg";
    const std::string pngPath = ::testing::TempDir() + "batch_curve.png";
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before the tools read it.
    std::ofstream(svgPath, std::ios::binary) << svg;

    const ProcessResult lint = tool({"xmllint", "--noout", svgPath});
    // A missing xmllint fails the test, while a missing rsvg-convert further down only skips the
    // pixel checks.
    ASSERT_NE(lint.status, kExitToolMissing) << "xmllint (libxml2-utils) is needed";
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_NE(svg.find("<title>A36 &lt;&quot;rolled&quot; &amp; &apos;hot&apos;&gt;</title>"), std::string::npos);

    // The drawn points are one linear map of (KL/r, Fa): the short rows first, then the slender ones.
    const std::vector<Point> shortPart = polylinePoints(svg, "short-part");
    const std::vector<Point> slenderPart = polylinePoints(svg, "slender-part");
    // KL/r 1 to 126 lie below Cc = 126.09918, and 127 to 200 are the other 74.
    ASSERT_EQ(shortPart.size(), 126u);
    ASSERT_EQ(slenderPart.size(), 74u);
    std::vector<Point> drawn = shortPart;
    drawn.insert(drawn.end(), slenderPart.begin(), slenderPart.end());
    // The scale is taken from the first and last points drawn, so the test needs no knowledge of
    // the margins. Those two points fit by construction; the ones between them are the real check.
    const double xPerKLr = (drawn.back().x - drawn.front().x) / (rows.back().KLr - rows.front().KLr);
    const double yPerFa = (drawn.back().y - drawn.front().y) / (rows.back().stresses.Fa - rows.front().stresses.Fa);
    EXPECT_GT(xPerKLr, 0);
    EXPECT_LT(yPerFa, 0) << "a higher Fa is drawn higher up";
    const auto xOf = [&](double KLr) { return drawn.front().x + (KLr - rows.front().KLr) * xPerKLr; };
    const auto yOf = [&](double Fa) { return drawn.front().y + (Fa - rows.front().stresses.Fa) * yPerFa; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(drawn[i].x, xOf(rows[i].KLr), 0.02) << "KL/r " << rows[i].KLr;
        EXPECT_NEAR(drawn[i].y, yOf(rows[i].stresses.Fa), 0.02) << "KL/r " << rows[i].KLr;
    }
    const std::string ccLine = elementWithId(svg, "cc-line");
    ASSERT_NE(ccLine, "");
    // Cc falls between two table rows, so its line must be placed by its own value. With 675 units
    // for KL/r 0 to 200 it stands about 0.33 to the right of 126, far more than the tolerance.
    EXPECT_NEAR(std::stod(attributeOf(ccLine, "x1")), xOf(Cc), 0.01);
    EXPECT_NE(svg.find("id=\"cc-label\">Cc = 126.09918</text>"), std::string::npos);

    const ProcessResult render = tool({"rsvg-convert", "-o", pngPath, svgPath});
    // Skipping here keeps the results of the checks above; only the rendering is left untested.
    if (render.status == kExitToolMissing) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    ASSERT_EQ(render.status, 0) << render.err;
    const Image image = readPng(pngPath);
    // The picture must have the SVG's own size, or the points could not be used as pixel
    // positions.
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 520);
    for (std::size_t i = 0; i < shortPart.size(); ++i)
        EXPECT_TRUE(image.inkedNear(shortPart[i], 1, bluish)) << "short curve at KL/r " << i + 1;
    // The dashes leave gaps of 4 pixels along the slender part.
    for (std::size_t i = 0; i < slenderPart.size(); ++i)
        EXPECT_TRUE(image.inkedNear(slenderPart[i], 4, reddish)) << "slender curve at KL/r " << i + 127;
    // Two places on each side of Cc. The table starts at KL/r 1, so KL/r 30 is found at index 29.
    for (const float KLr : {30.0f, 90.0f, 150.0f, 190.0f}) {
        const float Fa = rows[static_cast<std::size_t>(KLr) - 1].stresses.Fa;
        // Looks 3 units of Fa below and above the curve, where neither colour may appear. Without
        // this a filled area would satisfy the checks along the curve.
        for (const float offset : {-3.0f, 3.0f})
            EXPECT_FALSE(image.inkedNear({xOf(KLr), yOf(Fa + offset)}, 2,
                                         [](int r, int g, int b) { return bluish(r, g, b) || reddish(r, g, b); }))
                << "no curve " << offset << " off the curve at KL/r " << KLr;
    }
    // Fa from 2 to 20 in steps of 0.5 gives 37 samples. The dots leave gaps, so more than half is
    // enough: 19 inked samples pass and 18 do not.
    int samples = 0, ccInked = 0;
    for (double Fa = 2; Fa <= 20; Fa += 0.5, ++samples) ccInked += image.inkedNear({xOf(Cc), yOf(Fa)}, 1, darkGrey);
    EXPECT_GT(2 * ccInked, samples) << "the dotted line at Cc";
    // Six units to the side there is no dark grey, so the count above comes from the line and not
    // from its surroundings.
    EXPECT_EQ(image.inkedNear({xOf(Cc) + 6, yOf(12)}, 1, darkGrey), false) << "beside the line at Cc";
}

// The labels under the KL/r axis: the texts centred below it that are numbers.
std::vector<std::string> klrTickLabels(const std::string& svg)
{
    std::vector<std::string> labels;
    const std::size_t axes = svg.find("<g id=\"axes\"");
    const std::size_t end = svg.find("</g>", axes);
    // Once no text is left, find gives npos, which is never below end, so the loop stops. A
    // drawing without the axes group gives no labels in the same way.
    for (std::size_t at = svg.find("<text", axes); at < end; at = svg.find("<text", at + 1)) {
        const std::size_t close = svg.find('>', at);
        const std::string tag = svg.substr(at, close - at + 1);
        const std::string text = svg.substr(close + 1, svg.find('<', close) - close - 1);
        // The anchor leaves out texts not centred, the empty transform leaves out turned ones, and
        // the leading digit leaves out the axis title.
        if (attributeOf(tag, "text-anchor") == "middle" && attributeOf(tag, "transform").empty() && !text.empty() &&
            std::isdigit(static_cast<unsigned char>(text.front())))
            labels.push_back(text);
    }
    return labels;
}

// About eight steps of 1, 2 or 5 times a power of ten; a span that is that multiple exactly
// takes it, and whole steps only.
TEST(BatchSvg, KLrTicksAreOneTwoOrFiveTimesAPowerOfTen)
{
    // The expected step is the smallest allowed one that is at least an eighth of the span. From 1
    // to 17 that is 16 / 8 = 2, but from 1 to 18 it is 2.125 and so 5. The ends go outwards to
    // whole steps, hence 0 to 18 in the first case. From 1 to 5 an eighth is 0.5, raised to 1, and
    // a single KL/r still gets an axis around it.
    const struct {
        const char *from, *to;
        std::vector<std::string> labels;
    } cases[] = {
        {"1", "9", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"1", "17", {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18"}},
        {"1", "18", {"0", "5", "10", "15", "20"}},
        {"1", "41", {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}},
        {"1", "42", {"0", "10", "20", "30", "40", "50"}},
        {"1", "81", {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"}},
        {"1", "200", {"0", "50", "100", "150", "200"}},
        {"1", "5", {"1", "2", "3", "4", "5"}},
        {"50", "50", {"20", "30", "40", "50", "60", "70", "80"}},
    };
    for (const auto& c : cases) {
        const ProcessResult result =
            batch({"table", "-E", "29000", "--Fy", "36", "--from", c.from, "--to", c.to, "--format", "svg"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(klrTickLabels(result.out), c.labels) << c.from << " to " << c.to;
    }
}

TEST(BatchHelp, HelpAndVersionGoToStandardOutput)
{
    const struct {
        std::vector<std::string> arguments;
        // A fragment that must occur somewhere in the help, so rewording the rest does not break
        // the test.
        std::string expected;
    } cases[] = {
        {{"--help"}, "Commands:"},          {{"--help"}, "Without arguments it starts the interactive program"},
        {{"solve", "--help"}, "-K NUMBER"}, {{"table", "--help"}, "--from N"},
        {{"table", "-h"}, "1 to 199"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = batch(c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments[0];
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find(c.expected), std::string::npos) << c.arguments[0] << ": " << result.out;
    }
    const ProcessResult version = batch({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is a string literal joined to its neighbours by the compiler, and the whole line
    // is compared.
    EXPECT_EQ(version.out, "brelko42 " BRELKO42_VERSION "\n");
}

// The spellings an option's value may have: after "=" for a long name, joined to the letter
// for a short one, and after an empty "=" as the next argument, whatever it looks like. Each
// gives what the plain spelling gives.
TEST(BatchSpellings, EveryFormOfAValueGivesThePlainAnswer)
{
    // The name "-x" looks like an option, but it is none of this command's, so it is taken as the
    // value. An option the command does know, such as --format, is refused in that place.
    const std::vector<std::string> plain = {"table", "-E",     "29000", "--Fy",     "36", "--to",
                                            "3",     "--name", "-x",    "--format", "csv"};
    const ProcessResult expected = batch(plain);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const std::vector<std::vector<std::string>> spellings = {
        {"table", "-E29000", "--Fy=36", "--to=3", "--name=-x", "--format=csv"},
        {"table", "--format", "csv", "--name", "-x", "--to", "3", "--Fy", "36", "-E", "29000"},
        {"table", "-E", "29000", "--Fy=", "36", "--to=", "3", "--name=", "-x", "--format=", "csv"},
        {"--help=no", "table", "-E", "29000", "--Fy", "36", "--to", "3", "--name", "-x", "--format", "csv", "--help"},
    };
    // Leaves out the last entry, which asks for help and has no table to compare; it is run on its
    // own below.
    for (std::size_t i = 0; i + 1 < spellings.size(); ++i) {
        const ProcessResult result = batch(spellings[i]);
        EXPECT_EQ(result.status, 0) << "spelling " << i << ": " << result.err;
        EXPECT_EQ(result.out, expected.out) << "spelling " << i;
    }
    const ProcessResult help = batch(spellings.back());
    EXPECT_EQ(help.status, 0);
    // The later --help wins over the --help=no at the front, and since it stands after the command
    // it prints the help of table.
    EXPECT_TRUE(help.out.starts_with("Table of allowable stresses for integer KL/r\nUsage: brelko42 table [OPTIONS]\n"))
        << help.out;
    // An empty "=" takes the next argument whatever it is, so "--name=" swallows "--to" and the 5
    // is left over. After a short option the "=" belongs to the value. A wrong format is reported
    // even beside --help, and of two wrong ones the first is named.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } refusals[] = {
        {{"table", "-E", "29000", "--Fy", "36", "--name="}, "--name: 1 required TEXT missing"},
        {{"table", "-E", "29000", "--Fy", "36", "--name=", "--to", "5"}, "unexpected argument 5"},
        {{"table", "-E=29000", "--Fy", "36"}, "-E: \"=29000\" is not a number"},
        {{"table", "-E", "29000", "--Fy", "36", "--format", "xml", "--help"},
         "--format: xml not in {text,csv,json,svg}"},
        {{"table", "-E", "29000", "--Fy", "36", "--format", "csv", "--format", "xml", "--format", "yml"},
         "--format: xml not in {text,csv,json,svg}"},
        {{"table", "--version"}, "unknown option --version"},
    };
    for (const auto& c : refusals) {
        const ProcessResult result = batch(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        // Only the beginning is compared, because the usage lines follow the message.
        EXPECT_TRUE(result.err.starts_with("brelko42: " + c.message + "\n")) << result.err;
    }
}

TEST(BatchErrors, RefusalsAndFaultsLeaveStandardOutputEmpty)
{
    const std::vector<std::string> table = {"table", "-E", "29000", "--Fy", "36"};
    // Adds to a command line that is complete and valid, so the addition alone causes the refusal.
    const auto tableWith = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = table;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const auto solveWith = [](std::string E, std::string Fy, std::string K, std::string L, std::string r) {
        return std::vector<std::string>{"solve", "-E", E, "--Fy", Fy, "-K", K, "-L", L, "-r", r};
    };
    // Status 2 stands for a command line that was refused, status 1 for numbers that were accepted
    // but on which the engine's arithmetic failed. Whole-number options are rounded before their
    // range is checked: 0.4 becomes 0, and 32767.5 becomes 32768 and leaves the 16-bit range.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {"unknown command", {"tabel"}, 2, "unexpected argument tabel"},
        {"empty argument", {""}, 2, "unexpected empty argument"},
        {"unknown option", tableWith({"--colour", "red"}), 2, "unknown option --colour"},
        {"option of the other command", tableWith({"-K", "1"}), 2, "unknown option -K"},
        {"missing -E", {"table", "--Fy", "36"}, 2, "missing option -E"},
        {"missing --Fy", {"table", "-E", "29000"}, 2, "missing option --Fy"},
        {"missing -r",
         {"solve", "-E", "29000", "--Fy", "36", "-K", "1", "-L", "120"},
         2,
         "missing option -r or --shape"},
        {"value missing at the end", {"table", "-E", "29000", "--Fy"}, 2, "--Fy needs a value"},
        {"value missing before an option",
         {"table", "-E", "29000", "--Fy", "36", "--name", "--format", "csv"},
         2,
         "--name needs a value"},
        {"given twice", tableWith({"-E", "1"}), 2, "-E is given twice"},
        {"given three times", tableWith({"--to", "5", "--to", "6", "--to", "7"}), 2, "--to is given 3 times"},
        {"given twice with =", tableWith({"--Fy=40"}), 2, "--Fy is given twice"},
        {"option after --",
         {"solve", "-E", "1", "--Fy", "1", "-K", "1", "-L", "1", "-r", "1", "--", "-E", "5"},
         2,
         "unexpected argument '-E' after --"},
        {"command after --", {"--", "solve"}, 2, "unexpected argument 'solve' after --"},
        {"trailing letters", {"table", "-E", "29000psi", "--Fy", "36"}, 2, "-E: \"29000psi\" is not a number"},
        {"control characters and DEL in the value shown",
         {"table", "-E", "29\x1b[2J\x7f", "--Fy", "36"},
         2,
         "-E: \"29?[2J?\" is not a number"},
        {"a long value shown cut",
         {"table", "-E", std::string(50, '9') + "x", "--Fy", "36"},
         2,
         "-E: \"" + std::string(40, '9') + "...\" is not a number"},
        {"empty value", {"table", "-E", "29000", "--Fy", ""}, 2, "--Fy: the value is empty"},
        {"sign alone", {"table", "-E", "-", "--Fy", "36"}, 2, "-E: \"-\" is not a number"},
        {"NaN", {"table", "-E", "29000", "--Fy", "NaN"}, 2, "--Fy: \"NaN\" is not a finite number"},
        {"infinity", {"table", "-E", "-Infinity", "--Fy", "36"}, 2, "-E: \"-Infinity\" is not a finite number"},
        {"beyond single precision",
         {"table", "-E", "3.5e38", "--Fy", "36"},
         2,
         "-E: \"3.5e38\" is beyond the single-precision range"},
        {"from rounded to 0", tableWith({"--from", "0.4"}), 2, "--from: 0 is outside 1 to 199"},
        {"to beyond 16 bits", tableWith({"--to", "40000"}), 2, "--to: \"40000\" is outside -32768 to 32767"},
        {"to just beyond 16 bits", tableWith({"--to", "32768"}), 2, "--to: \"32768\" is outside -32768 to 32767"},
        {"to rounded beyond 16 bits", tableWith({"--to", "32767.5"}), 2,
         "--to: \"32767.5\" is outside -32768 to 32767"},
        {"to at the 16-bit limit is read", tableWith({"--to", "32767"}), 2, "--to: 32767 is above 200"},
        {"from at the lower 16-bit limit is read", tableWith({"--from", "-32768"}), 2,
         "--from: -32768 is outside 1 to 199"},
        {"from just below 16 bits", tableWith({"--from", "-32769"}), 2,
         "--from: \"-32769\" is outside -32768 to 32767"},
        {"fraction with %", tableWith({"--from", "1.5%"}), 2, "--from: \"1.5%\" is not a whole number"},
        {"name of 10,000 characters", tableWith({"--name", std::string(10000, 'A')}), 2,
         "--name: the text is longer than 255 characters"},
        {"name with a control character", tableWith({"--name", "A36\x1b[2J"}), 2,
         "--name: the text holds a control character"},
        {"name with a line end", tableWith({"--name", "A36\nB"}), 2, "--name: the text holds a control character"},
        {"name not UTF-8", tableWith({"--name", "A36 \xff"}), 2, "--name: the text is not valid UTF-8"},
        {"K below 0.5", solveWith("29000", "36", "0.4", "120", "2"), 2, "-K: 0.4 is outside 0.5 to 20"},
        {"svg of a solve",
         {"solve", "-E", "1", "--Fy", "1", "-K", "1", "-L", "1", "-r", "1", "--format", "svg"},
         2,
         "--format: svg not in {text,csv,json}"},
        {"unknown format", tableWith({"--format", "xml"}), 2, "--format: xml not in {text,csv,json,svg}"},
        {"Fy = 0", {"table", "-E", "29000", "--Fy", "0"}, 1, "Division by zero (E = 29000, Fy = 0)"},
        {"E = Fy = 0", {"table", "-E", "0", "--Fy", "0"}, 1, "Overflow (E = 0, Fy = 0)"},
        {"opposite signs", {"table", "-E", "-29000", "--Fy", "36"}, 1, "Illegal function call (E = -29000, Fy = 36)"},
        {"r = 0", solveWith("29000", "36", "1", "120", "0"), 1, "Division by zero (K = 1, L = 120, r = 0)"},
        {"negative KL/r with Cc = 0", solveWith("0", "36", "1", "-120", "2"), 1,
         "Division by zero (KL/r = -60, Cc = 0, Fy = 36)"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = batch(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        const std::vector<std::string> message = lines(result.err);
        // Guards the access to the first line when nothing was written to stderr.
        ASSERT_FALSE(message.empty()) << c.name;
        EXPECT_EQ(message[0], "brelko42: " + c.message) << c.name;
        // A refusal is followed by the usage, which begins with the solve command even when table
        // was called. An engine fault has its one line and nothing more.
        if (c.status == 2)
            EXPECT_TRUE(message.size() > 1 && message[1].starts_with("Usage: brelko42 solve")) << c.name;
        else
            EXPECT_EQ(message.size(), 1u) << c.name;
    }
}

// Each limit of an option: the value at it is taken and gives its output, the nearest value
// beyond it is refused with its message.
TEST(BatchBounds, TheLimitIsTakenAndTheValueBeyondItRefused)
{
    // JSON is fixed here because the loop parses the output of each accepted command.
    const auto table = [](std::vector<std::string> more) {
        std::vector<std::string> arguments = {"table", "-E", "29000", "--Fy", "36", "--format", "json"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    // -K is left out for each case to supply. With L = 120 and r = 2, KL/r is 60 times K, so the
    // limits 0.5 and 20 give 30 and 1200.
    const auto solve = [](std::vector<std::string> more) {
        std::vector<std::string> arguments = {"solve", "-E", "29000", "--Fy",     "36",  "-L",
                                              "120",   "-r", "2",     "--format", "json"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    const std::string name255 = std::string(255, 'N');
    // This is 510 bytes long, so a limit that counted bytes would refuse it.
    const std::string id255 = repeated("\xc3\xa9", 255);  // 255 characters of two bytes each
    // The values beyond are the closest ones single precision can tell apart: 0.49999997 is the
    // float just below 0.5, and 20.000002 the one just above 20. 3.4028236e38 lies past the point
    // where rounding still leads back to the largest float.
    const struct {
        const char* name;
        std::vector<std::string> atLimit;
        std::size_t rows;     // rows of the output taken at the limit
        std::string pointer;  // one value of that output, and what it holds
        SingleJson shown;
        std::vector<std::string> beyond;
        std::string message;
    } cases[] = {
        {"--from 1", table({"--from", "1", "--to", "3"}), 3, "/rows/0/KLr", 1, table({"--from", "0"}),
         "--from: 0 is outside 1 to 199"},
        {"--from 199", table({"--from", "199"}), 2, "/rows/0/KLr", 199, table({"--from", "200", "--to", "200"}),
         "--from: 200 is outside 1 to 199"},
        {"--to 200", table({"--from", "190", "--to", "200"}), 11, "/rows/10/KLr", 200, table({"--to", "201"}),
         "--to: 201 is above 200"},
        {"--from equal to --to", table({"--from", "50", "--to", "50"}), 1, "/rows/0/KLr", 50,
         table({"--from", "50", "--to", "49"}), "--from 50 is above --to 49"},
        {"-K 0.5", solve({"-K", "0.5"}), 1, "/rows/0/KLr", 30, solve({"-K", "0.49999997"}),
         "-K: 0.49999997 is outside 0.5 to 20"},
        {"-K 20", solve({"-K", "20"}), 1, "/rows/0/KLr", 1200, solve({"-K", "20.000002"}),
         "-K: 20.000002 is outside 0.5 to 20"},
        {"--name of 255 characters", table({"--name", name255, "--from", "1", "--to", "1"}), 1, "/material/name",
         name255, table({"--name", name255 + "N"}), "--name: the text is longer than 255 characters"},
        {"--id of 255 characters counted as characters", solve({"-K", "1", "--id", id255}), 1, "/identification", id255,
         solve({"-K", "1", "--id", id255 + "\xc3\xa9"}), "--id: the text is longer than 255 characters"},
        {"--name with the character before DEL", table({"--name", "A~", "--from", "1", "--to", "1"}), 1,
         "/material/name", "A~", table({"--name", "A\x7f"}), "--name: the text holds a control character"},
        {"--name with the first character after the C1 controls",
         table({"--name",
                "A\xc2\xa0"
                "B",
                "--from", "1", "--to", "1"}),
         1, "/material/name",
         "A\xc2\xa0"
         "B",
         table({"--name",
                "A\xc2\x9f"
                "B"}),
         "--name: the text holds a control character"},
        {"-E at the largest single-precision value",
         {"table", "-E", "3.4028235e38", "--Fy", "36", "--from", "1", "--to", "1", "--format", "json"},
         1,
         "/material/E",
         3.4028235e38f,
         {"table", "-E", "3.4028236e38", "--Fy", "36"},
         "-E: \"3.4028236e38\" is beyond the single-precision range"},
    };
    for (const auto& c : cases) {
        const ProcessResult taken = batch(c.atLimit);
        ASSERT_EQ(taken.status, 0) << c.name << ": " << taken.err;
        EXPECT_EQ(taken.err, "") << c.name;
        const SingleJson document = SingleJson::parse(taken.out);
        EXPECT_EQ(document["rows"].size(), c.rows) << c.name;
        // The lookup with at() throws when the pointer leads nowhere, so a missing value fails the
        // test.
        EXPECT_EQ(document.at(SingleJson::json_pointer(c.pointer)), c.shown) << c.name;

        const ProcessResult refused = batch(c.beyond);
        EXPECT_EQ(refused.status, 2) << c.name;
        EXPECT_EQ(refused.out, "") << c.name;
        const std::vector<std::string> message = lines(refused.err);
        ASSERT_FALSE(message.empty()) << c.name;
        EXPECT_EQ(message[0], "brelko42: " + c.message) << c.name;
    }
}

// A refused value is shown whole up to 40 characters and cut there, with "...", beyond.
TEST(BatchErrors, ARefusedValueIsShownWholeUpToFortyCharacters)
{
    // One below the limit, the limit and one above it. The x makes the value no number; at 41
    // characters it is the one cut off, and forty nines and the dots remain.
    for (const std::size_t length : {39u, 40u, 41u}) {
        const std::string value = std::string(length - 1, '9') + "x";
        const ProcessResult result = batch({"table", "-E", value, "--Fy", "36"});
        const std::string shown = length <= 40 ? value : value.substr(0, 40) + "...";
        EXPECT_EQ(result.status, 2) << length;
        EXPECT_EQ(result.out, "") << length;
        // Keeps the first line with its line end. Without any line end, npos + 1 is 0 and the
        // empty text fails the comparison.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), "brelko42: -E: \"" + shown + "\" is not a number\n")
            << length;
    }
}
}  // namespace
}  // namespace brelko
