// The real binary in a pseudo-terminal when the terminal misbehaves or the program is ended:
// a window made too small while a prompt waits, every way the program ends (the terminal's
// modes and cursor as they were), and bytes that form no key.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "console/utf8.hpp"
#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::readFile;

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::reachNamePrompt;
using testing::Road;
using testing::typeMaterial;
using testing::walkRoad;
using namespace std::chrono_literals;

constexpr const char* kEnlarge = "Please enlarge the terminal to 80 x 24";
const std::string kPrompt(15, ' ');

PtyOptions withPrinter(const std::string& path)
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + path};
    return options;
}

struct Shown {
    std::vector<std::string> rows;
    std::pair<int, int> cursor;
    bool operator==(const Shown&) const = default;
};

Shown shown(PtyTerminal& t)
{
    t.pump(50ms);
    return {t.screen(), t.cursor()};
}

std::string differences(const Shown& a, const Shown& b)
{
    std::string text;
    for (std::size_t r = 0; r < std::min(a.rows.size(), b.rows.size()); ++r)
        if (a.rows[r] != b.rows[r])
            text += "row " + std::to_string(r + 1) + ":\n  " + a.rows[r] + "\n  " + b.rows[r] + "\n";
    if (a.cursor != b.cursor) text += "cursor differs\n";
    return text;
}

struct SizeCase {
    int rows, cols;
    bool tooSmall;
};

// 80 x 24 is the least that is used; a row or a column fewer asks for more.
TEST(TerminalResize, BelowTheMinimumShowsTheMessageAndGrownBackTheScreenAsItWas)
{
    const SizeCase sizes[] = {{24, 80, false}, {24, 79, true}, {23, 80, true}, {10, 40, true}};
    for (const SizeCase size : sizes) {
        const std::string name = std::to_string(size.cols) + " x " + std::to_string(size.rows);
        // LINES and COLUMNS left over from a shell do not pin the size.
        PtyOptions options;
        options.env = {"LINES=30", "COLUMNS=100"};
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(reachNamePrompt(t)) << name;
        t.type("abc");
        ASSERT_TRUE(t.waitForRow(9, kPrompt + "abc")) << name;
        Shown expected = shown(t);
        t.resize(size.rows, size.cols);
        t.type("de");
        expected.rows[8] = kPrompt + "abcde";
        expected.cursor = {9, 21};
        if (size.tooSmall) {
            EXPECT_TRUE(t.waitFor(kEnlarge)) << name << "\n" << t.screenText();
            EXPECT_FALSE(t.cursorVisible()) << name;
            t.pump(50ms);
            EXPECT_NE(t.screenText().find(kEnlarge), std::string::npos) << name << ": still too small";
        } else {
            EXPECT_TRUE(t.waitForRow(9, kPrompt + "abcde")) << name << "\n" << t.screenText();
            Shown fitted = expected;
            fitted.rows.resize(static_cast<std::size_t>(size.rows));
            const Shown now = shown(t);
            EXPECT_EQ(now, fitted) << name << "\n" << differences(now, fitted);
            EXPECT_TRUE(t.cursorVisible()) << name;
        }
        t.resize(25, 80);
        ASSERT_TRUE(t.waitForRow(9, kPrompt + "abcde")) << name << ": the keys typed meanwhile are kept";
        const Shown after = shown(t);
        EXPECT_EQ(after, expected) << name << "\n" << differences(after, expected);
        EXPECT_TRUE(t.cursorVisible()) << name;
    }
}

// Each way to the end, from the question "Are Values Correct" of the material screen: a road,
// then a signal if one is named, then a key for a fatal report.
struct EndingCase {
    const char* name;
    Road road;
    int signo;       // 0: none
    bool reportKey;  // the road ends at a fatal report, answered by a key
    int status;
};

const EndingCase kEndings[] = {
    {"normal end from the closing menu",
     {{"Are Values Correct", "Y\rT\r1\r10\r"}, {"Print hard copy", "N\r"}, {"Enter choice by number", "2\r"}},
     0,
     false,
     0},
    {"fatal report of a printer that cannot be opened",
     {{"Are Values Correct", "Y\rT\r1\r10\rY\r"}, {"Hit any key to return to system", ""}},
     0,
     true,
     0},
    {"break key at a prompt", {{"Are Values Correct", "\x03"}, {"Hit any key to return to system", ""}}, 0, true, 0},
    {"SIGTERM at a prompt", {}, SIGTERM, false, 128 + SIGTERM},
    {"SIGHUP at a prompt", {}, SIGHUP, false, 128 + SIGHUP},
};

::testing::AssertionResult endAsIn(PtyTerminal& t, const EndingCase& c)
{
    if (::testing::AssertionResult walked = walkRoad(t, c.road); !walked) return walked;
    if (c.signo != 0) t.signal(c.signo);
    if (c.reportKey) {
        // The report empties the keyboard before its wait.
        std::this_thread::sleep_for(200ms);
        t.type("k");
    }
    return ::testing::AssertionSuccess();
}

// The text screen is in the terminal's own colours, and so is a larger window's rest, also
// after it grew: nothing is painted light grey on black, which would turn a dark-on-light
// terminal dark.
struct ColourCase {
    const char* name;
    int rows, cols;
    bool grow;  // started at 80 x 25, then resized
};

TEST(TerminalColours, TextScreenAndTheRestInTheTerminalsOwnColours)
{
    const testing::CellColours own{-1, -1};
    const ColourCase cases[] = {
        {"80 x 25", 25, 80, false},
        {"100 x 30", 30, 100, false},
        {"80 x 24", 24, 80, false},
        {"grown to 120 x 40", 40, 120, true},
    };
    for (const ColourCase& c : cases) {
        PtyOptions options;
        options.rows = c.grow ? 25 : c.rows;
        options.cols = c.grow ? 80 : c.cols;
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(reachNamePrompt(t)) << c.name;
        if (c.grow) t.resize(c.rows, c.cols);
        t.type("ab");
        ASSERT_TRUE(t.waitForRow(9, kPrompt + "ab")) << c.name;
        t.pump(50ms);
        std::vector<std::pair<int, int>> cells{{1, 1}, {7, 16}, {9, 16}, {9, 17}, {9, 18}, {std::min(c.rows, 25), 80}};
        if (c.cols > 80) cells.insert(cells.end(), {{1, 81}, {9, c.cols}});
        if (c.rows > 25) cells.insert(cells.end(), {{26, 1}, {c.rows, c.cols}});
        for (const auto& [row, column] : cells)
            EXPECT_EQ(t.colours(row, column), own) << c.name << ", row " << row << ", column " << column;
        EXPECT_EQ(t.rawOutput().find("\x1b[37m"), std::string::npos) << c.name << ": no light grey is set";
    }
}

TEST(TerminalRestore, ModesAndCursorAsTheyWereAfterEveryEnd)
{
    for (const EndingCase& c : kEndings) {
        PtyTerminal t({BRELKO42_BINARY}, withPrinter("/nonexistent-dir/printer.txt"));
        ASSERT_TRUE(typeMaterial(t)) << c.name;
        ASSERT_TRUE(endAsIn(t, c)) << c.name;
        const auto status = t.waitExit();
        ASSERT_TRUE(status.has_value()) << c.name;
        EXPECT_EQ(*status, c.status) << c.name;
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << c.name;
        EXPECT_TRUE(t.cursorVisible()) << c.name;
    }
}

// Typed after "ab" at the material name prompt; a pause stands between the pieces.
struct BadInputCase {
    const char* name;
    std::vector<std::string> pieces;
};

std::string randomBytes(std::size_t count)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    while (bytes.size() < count) {
        const char c = static_cast<char>(byte(random));
        // Enter would end the line and Ctrl-C the program; both are tested elsewhere.
        if (c != '\r' && c != '\x03') bytes += c;
    }
    return bytes;
}

const BadInputCase kBadInputs[] = {
    {"keys no terminfo entry names", {"\x1b[25~\x1b[1;9Z\x1bOz\x1b[>5;6u\x1b[99;99;99~"}},
    {"a lone Esc", {"\x1b", "cd"}},
    {"a sequence cut off by a pause", {"\x1b[1;", "5D", "\x1b", "[3~"}},
    {"a late answer of the terminal", {"\x1b[?62;4;22c\x1b[6;20;10t\x1b_Gi=31;OK\x1b\\"}},
    {"C1 controls and broken UTF-8", {"\xc2\x9b\xc2\x85\x9b\xff\xfe\xe2\x82"}},
    {"10,000 random bytes", {randomBytes(10000)}},
};

// The printed material name holds no control character: nothing but the line ends.
std::string controlCharactersIn(const std::string& printed)
{
    std::string found;
    for (char32_t c : decodeUtf8(printed)) {
        const bool control = (c < 32 && c != '\r' && c != '\n') || (c >= 0x7F && c < 0xA0);
        if (control) found += std::to_string(static_cast<unsigned>(c)) + " ";
    }
    return found;
}

TEST(TerminalBadInput, NoCrashNoControlCharacterAndTheScreenShowsTheModel)
{
    for (const BadInputCase& c : kBadInputs) {
        const std::string printer = ::testing::TempDir() + "pty_bad_input.txt";
        std::remove(printer.c_str());
        PtyTerminal t({BRELKO42_BINARY}, withPrinter(printer));
        ASSERT_TRUE(reachNamePrompt(t)) << c.name;
        t.type("ab");
        for (const std::string& piece : c.pieces) {
            t.type(piece);
            // Long enough for a slow (sanitized, loaded) run to have taken every key of a large piece.
            t.pump(400ms);
        }
        // A full repaint shows the model itself; the updates sent before must have shown it too.
        const Shown updated = shown(t);
        t.resize(25, 81);
        t.pump(50ms);
        t.resize(25, 80);
        const Shown repainted = shown(t);
        EXPECT_EQ(updated, repainted) << c.name << "\n" << differences(updated, repainted);

        t.type("\r");
        ASSERT_TRUE(walkRoad(t,
                             {
                                 {"Modulus of elasticity", "29000000\r36000\rY\r"},
                                 {"single column solution", "C\rC-1\rY\r1\r120\r2\rY\r"},
                                 {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                 {"Enter  -P-  to print", "P"},
                                 {"Enter  -P-  to print", "E"},
                                 {"Enter choice by number", "2\r"},
                             }))
            << c.name;
        ASSERT_EQ(t.waitExit(), std::optional<int>(0)) << c.name;
        const std::string printed = readFile(printer);
        EXPECT_NE(printed.find("Material:"), std::string::npos) << c.name;
        EXPECT_EQ(controlCharactersIn(printed), "") << c.name;
    }
}

}  // namespace
}  // namespace brelko
