// The batch tool's outputs at their edges, through the real binary: a full disk behind
// outputs larger and smaller than the stdio buffer, characters XML cannot hold in the SVG's
// name, Cc exactly at either end of the KL/r axis, and each value option without its value.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/column_formula.hpp"
#include "support/process_run.hpp"

namespace brelko {
namespace {

using testing::ProcessResult;

ProcessResult batch(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), BRELKO42_BINARY);
    return testing::runProcess(arguments, "");
}

// The same command with its standard output on /dev/full.
ProcessResult batchToFullDisk(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", BRELKO42_BINARY});
    return testing::runProcess(arguments, "");
}

// stdio gives a stream the block size of its file as its buffer.
std::size_t stdioBufferOfDevFull()
{
    struct stat status {};
    return ::stat("/dev/full", &status) == 0 ? static_cast<std::size_t>(status.st_blksize) : BUFSIZ;
}

TEST(BatchOutput, AFullDiskIsReportedWhateverTheOutputsSize)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool largerThanTheBuffer;
    } cases[] = {
        {"a solve's text", {"solve", "-E", "29000", "--Fy", "36", "-K", "1", "-L", "120", "-r", "2"}, false},
        {"a table's svg", {"table", "-E", "29000", "--Fy", "36", "--format", "svg"}, true},
        {"a table's json", {"table", "-E", "29000", "--Fy", "36", "--format", "json"}, true},
    };
    for (const auto& c : cases) {
        const ProcessResult toPipe = batch(c.arguments);
        ASSERT_EQ(toPipe.status, 0) << c.name << ": " << toPipe.err;
        EXPECT_EQ(toPipe.out.size() > stdioBufferOfDevFull(), c.largerThanTheBuffer)
            << c.name << ": " << toPipe.out.size() << " bytes";
        const ProcessResult full = batchToFullDisk(c.arguments);
        EXPECT_EQ(full.status, 1) << c.name;
        EXPECT_EQ(full.err, "brelko42: cannot write standard output: No space left on device\n") << c.name;
    }
}

std::string titleOf(const std::string& svg)
{
    const std::size_t start = svg.find("<title>");
    if (start == std::string::npos) return "";
    return svg.substr(start + 7, svg.find("</title>") - start - 7);
}

TEST(BatchOutput, TheSvgNameDropsWhatXmlCannotHoldAndKeepsTheRest)
{
    const struct {
        const char* name;
        std::string material;
        std::string title;
    } cases[] = {
        {"U+FFFE",
         "A\xef\xbf\xbe"
         "B",
         "AB"},
        {"U+FFFF",
         "A\xef\xbf\xbf"
         "B",
         "AB"},
        {"both, beside the last character before them",
         "\xef\xbf\xbd\xef\xbf\xbe\xef\xbf\xbf"
         "C",
         "\xef\xbf\xbd"
         "C"},
        {"the first character after the BMP", "A\xf0\x90\x80\x80", "A\xf0\x90\x80\x80"},
        {"U+00A0, the first after the C1 controls",
         "A\xc2\xa0"
         "B",
         "A\xc2\xa0"
         "B"},
    };
    for (const auto& c : cases) {
        const ProcessResult result =
            batch({"table", "-E", "29000", "--Fy", "36", "--name", c.material, "--format", "svg"});
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        EXPECT_EQ(titleOf(result.out), c.title) << c.name;
        EXPECT_NE(result.out.find(">" + c.title + "</text>"), std::string::npos) << c.name << ": the heading";
    }
}

// The curve's caption names the material in plain figures, as they were typed, the usual
// moduli of psi and MPa included.
TEST(BatchOutput, TheSvgCaptionWritesTheMaterialWithoutExponents)
{
    const struct {
        const char* E;
        const char* Fy;
        const char* caption;
    } cases[] = {
        {"29000000", "36000", "E = 29000000, Fy = 36000, Cc = 126.09918<"},
        {"200000", "250", "E = 200000, Fy = 250, Cc = 125.663605<"},
        {"29000", "36", "E = 29000, Fy = 36, Cc = 126.09918<"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = batch({"table", "-E", c.E, "--Fy", c.Fy, "--format", "svg"});
        ASSERT_EQ(result.status, 0) << c.E << ": " << result.err;
        EXPECT_NE(result.out.find("Allowable stress Fa against KL/r; " + std::string(c.caption)), std::string::npos)
            << c.E << ": " << result.out.substr(0, 700);
    }
}

// The nearest E to the one that gives this Cc with Fy = 1, found by steps of one unit in
// the last place, so that Cc comes out exactly.
float modulusForCc(float Cc)
{
    float E = static_cast<float>(Cc * Cc / (2 * M_PI * M_PI));
    for (int step = 0; step < 64 && computeCc(E, 1) != Cc; ++step)
        E = std::nextafter(E, computeCc(E, 1) < Cc ? 1e9f : 0.0f);
    return E;
}

std::string attributeOf(const std::string& svg, const std::string& id, const std::string& name)
{
    const std::size_t at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const std::size_t tag = svg.rfind('<', at);
    const std::size_t value = svg.find(" " + name + "=\"", tag);
    if (value == std::string::npos) return "";
    const std::size_t start = value + name.size() + 3;
    return svg.substr(start, svg.find('"', start) - start);
}

// The axis runs from 50 to 60 for KL/r 50 to 60, and from 0 to 100 for 1 to 100: a Cc of
// exactly 50 or 100 stands on its end and is marked there, not called outside the range.
TEST(BatchOutput, CcExactlyAtAnEndOfTheAxisIsMarkedOnIt)
{
    const struct {
        float Cc;
        const char *from, *to;
        const char* x;  // the plot's left or right edge
    } cases[] = {{50, "50", "60", "95.00"}, {100, "1", "100", "770.00"}};
    for (const auto& c : cases) {
        const float E = modulusForCc(c.Cc);
        ASSERT_EQ(computeCc(E, 1), c.Cc) << "no E gives Cc " << c.Cc << " exactly";
        char modulus[32];
        std::snprintf(modulus, sizeof modulus, "%.9g", E);
        const ProcessResult result =
            batch({"table", "-E", modulus, "--Fy", "1", "--from", c.from, "--to", c.to, "--format", "svg"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(attributeOf(result.out, "cc-line", "x1"), c.x) << "Cc " << c.Cc;
        EXPECT_EQ(result.out.find("outside this range"), std::string::npos) << "Cc " << c.Cc;
    }
    const float E = modulusForCc(100);
    char modulus[32];
    std::snprintf(modulus, sizeof modulus, "%.9g", std::nextafter(E, 1e9f) * 1.0001f);
    const ProcessResult beyond =
        batch({"table", "-E", modulus, "--Fy", "1", "--from", "1", "--to", "100", "--format", "svg"});
    ASSERT_EQ(beyond.status, 0) << beyond.err;
    EXPECT_EQ(attributeOf(beyond.out, "cc-line", "x1"), "") << "Cc just beyond the axis has no line";
    EXPECT_NE(beyond.out.find("outside this range"), std::string::npos);
}

TEST(BatchOutput, EachValueOptionWithoutItsValueIsNamed)
{
    const struct {
        const char* command;
        std::vector<std::string> options;
    } commands[] = {
        {"solve", {"-E", "--Fy", "-K", "-L", "-r", "--shape", "--axis", "--name", "--id", "--format"}},
        {"table", {"-E", "--Fy", "--from", "--to", "--name", "--format"}},
    };
    for (const auto& command : commands) {
        for (const std::string& option : command.options) {
            const std::string other = option == "-E" ? "--Fy" : "-E";
            for (const auto& arguments : {std::vector<std::string>{command.command, option},
                                          std::vector<std::string>{command.command, option, other, "1"},
                                          std::vector<std::string>{command.command, option, "--"}}) {
                const std::string name = std::string(command.command) + " " + option + " followed by " +
                                         (arguments.size() == 2 ? "nothing" : arguments[2]);
                const ProcessResult result = batch(arguments);
                EXPECT_EQ(result.status, 2) << name;
                EXPECT_EQ(result.out, "") << name;
                EXPECT_TRUE(result.err.starts_with("brelko42: " + option + " needs a value\n"))
                    << name << ": " << result.err;
            }
        }
    }
}

// The two leads that can only begin an overlong form of ASCII are not UTF-8 in a name.
TEST(BatchOutput, OverlongLeadsInANameAreRefusedAsNotUtf8)
{
    for (const char* name : {"A\xc0\x80", "A\xc0\xbf", "A\xc1\x80", "A\xc1\xbf"}) {
        const ProcessResult result = batch({"table", "-E", "29000", "--Fy", "36", "--name", name});
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(std::string(name));
        EXPECT_TRUE(result.err.starts_with("brelko42: --name: the text is not valid UTF-8\n")) << result.err;
    }
}

}  // namespace
}  // namespace brelko
