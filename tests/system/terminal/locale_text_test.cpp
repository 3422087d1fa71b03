// Typed text under a UTF-8 locale and under three that are not: a material name with a
// character beyond ASCII and a byte that is not UTF-8. What reaches the printer does not
// depend on the locale (the table's hard copy, in a terminal and in stream mode); the screen,
// and the last screen written again after the end, show the name as the locale can.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

// "A", e acute in UTF-8, and a Latin-1 e acute, which is not UTF-8.
const std::string kTypedName = "A\xc3\xa9\xe9";
const std::string kPrintedName = "    Material:  A\xc3\xa9?\r\n";

struct LocaleCase {
    const char* name;
    std::vector<std::string> env;
    const char* nameOnScreen;  // row 9 once typed
};

const LocaleCase kLocales[] = {
    {"C.UTF-8", {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, "               A\u00e9\uFFFD"},
    {"the locale unset", {"LANG", "LC_ALL"}, "               A??"},
    {"C", {"LANG", "LC_ALL=C"}, "               A??"},
    {"POSIX", {"LANG=POSIX", "LC_ALL"}, "               A??"},
};

// The table road of 1 to 1 with the name typed, seen on the screen as the locale shows it.
testing::Road tableRoad(const LocaleCase& locale)
{
    return {
        {"AISC Column Formula", "x"},
        {"Enter Material Name / Specification", kTypedName},
        {.shown = locale.nameOnScreen, .keys = "\r", .row = 9},
        {"Modulus of elasticity", "29000000\r"},
        {"Yield strength", "36000\r"},
        {"Are Values Correct", "Y\r"},
        {"table of allowable stresses", "T\r"},
        {"Enter lowest value of KL/r", "1\r"},
        {"Enter highest value of KL/r", "1\r"},
        {"Print hard copy", "Y\r"},
    };
}

std::string printerFile(const std::string& what)
{
    std::string path = ::testing::TempDir() + "locale_printing_" + what + ".txt";
    for (char& c : path)
        if (c == ' ') c = '_';
    std::remove(path.c_str());
    return path;
}

std::string materialLine(const std::string& paper)
{
    const std::size_t start = paper.find("    Material:");
    if (start == std::string::npos) return {};
    const std::size_t end = paper.find('\n', start);
    return paper.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

// TERM=linux has no meta key, so bytes with the high bit set are read as UTF-8 in every locale.
TEST(LocaleText, TheSameBytesOnPaperInEveryLocaleInATerminal)
{
    for (const LocaleCase& locale : kLocales) {
        const std::string printer = printerFile(std::string("pty_") + locale.name);
        PtyOptions options;
        options.term = "linux";
        options.env = locale.env;
        options.env.push_back("BRELKO42_PRINTER=" + printer);
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(testing::walkRoad(t, tableRoad(locale))) << locale.name;
        ASSERT_EQ(t.waitExit(10s), std::optional<int>(0)) << locale.name;
        EXPECT_EQ(materialLine(testing::readFile(printer)), kPrintedName) << locale.name;
    }
}

// Ended by the break key at the next prompt, the report's screen is written again below
// the shell's output: in a locale that is not UTF-8 with "?" as the screen showed it, and no
// byte beyond ASCII is sent at all.
TEST(LocaleText, TheLastScreenShowsTheNameAsTheScreenDid)
{
    for (const LocaleCase& locale : kLocales) {
        const bool utf8 = std::string(locale.name) == "C.UTF-8";
        PtyOptions options;
        options.term = "linux";
        options.env = locale.env;
        options.env.push_back("BRELKO42_PRINTER=/dev/null");
        PtyTerminal t({BRELKO42_BINARY}, options);
        const testing::Road road = tableRoad(locale);
        ASSERT_TRUE(testing::walkRoad(t, testing::joined({road.begin(), road.begin() + 3},
                                                         {
                                                             {"Modulus of elasticity", "\x03"},
                                                             {"*Break*", ""},
                                                         })))
            << locale.name;
        t.pump(300ms);  // the report empties the keyboard before its wait
        t.type("k");
        ASSERT_EQ(t.waitExit(10s), std::optional<int>(0)) << locale.name;
        const std::string& output = t.rawOutput();
        EXPECT_NE(output.rfind(std::string(locale.nameOnScreen) + "\r\n"), std::string::npos)
            << locale.name << ": the name row written again after the end";
        if (!utf8) {
            EXPECT_EQ(std::count_if(output.begin(), output.end(), [](char c) { return (c & 0x80) != 0; }), 0)
                << locale.name << ": a byte beyond ASCII was sent";
        }
    }
}

TEST(LocaleText, TheSameBytesOnPaperInEveryLocaleInStreamMode)
{
    for (const LocaleCase& locale : kLocales) {
        const std::string printer = printerFile(std::string("stream_") + locale.name);
        std::vector<std::string> env = locale.env;
        env.push_back("BRELKO42_PRINTER=" + printer);
        const testing::ProcessResult run =
            testing::runProcess({BRELKO42_BINARY}, "\n" + kTypedName + "\n29000000\n36000\nY\nT\n1\n1\nY\n", env);
        ASSERT_EQ(run.status, 0) << locale.name << "\n" << run.err;
        EXPECT_NE(run.out.find("               A\xc3\xa9\xef\xbf\xbd\n"), std::string::npos)
            << locale.name << ": the transcript shows U+FFFD for the bad byte\n"
            << run.out;
        EXPECT_EQ(materialLine(testing::readFile(printer)), kPrintedName) << locale.name;
    }
}

}  // namespace
}  // namespace brelko
