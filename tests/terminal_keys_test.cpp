// Every key of the line editor sent to the real binary as the bytes a terminal sends for it,
// under four terminfo entries: the cursor keys, Home and End as each entry describes them,
// the Ctrl keys as xterm sends them (the entries that lack them get xterm's bound), and the
// line edited at the material name prompt (row 9, from column 16) as the key table says.
// Also: the cursor shape of insert mode, and bytes that form no key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/pty_terminal.hpp"

namespace brelko {
namespace {

using testing::CursorShape;
using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

constexpr int kNameRow = 9;
constexpr int kNameColumn = 16;
const std::string kPrompt(15, ' ');

using KeyBytes = std::map<std::string, std::string>;

// The keys whose bytes differ between the entries, as their terminfo says (kcub1, khome, ...).
const std::map<std::string, KeyBytes>& cursorKeys()
{
    static const KeyBytes applicationMode{{"<Left>", "\x1bOD"}, {"<Right>", "\x1bOC"}, {"<Up>", "\x1bOA"},
                                          {"<Down>", "\x1bOB"}};
    static const std::map<std::string, KeyBytes> keys = [] {
        std::map<std::string, KeyBytes> k;
        k["xterm-256color"] = applicationMode;
        k["xterm-256color"].insert({{"<Home>", "\x1bOH"}, {"<End>", "\x1bOF"}});
        for (const char* term : {"tmux-256color", "screen-256color"}) {
            k[term] = applicationMode;
            k[term].insert({{"<Home>", "\x1b[1~"}, {"<End>", "\x1b[4~"}});
        }
        k["linux"] = {{"<Left>", "\x1b[D"}, {"<Right>", "\x1b[C"}, {"<Up>", "\x1b[A"}, {"<Down>", "\x1b[B"},
                      {"<Home>", "\x1b[1~"}, {"<End>", "\x1b[4~"}};
        return k;
    }();
    return keys;
}

// The same bytes on every terminal: xterm's.
const KeyBytes kCommonKeys{
    {"<Ins>", "\x1b[2~"},           {"<Del>", "\x1b[3~"},          {"<Backspace>", "\x7f"},
    {"<Ctrl-H>", "\x08"},            {"<Ctrl-Left>", "\x1b[1;5D"},  {"<Ctrl-Right>", "\x1b[1;5C"},
    {"<Ctrl-End>", "\x1b[1;5F"},    {"<Tab>", "\t"},               {"<Esc>", "\x1b"},
    {"<Ctrl-Enter>", "\n"},          {"<Enter>", "\r"},
};

std::string bytesOf(const std::string& term, const std::string& token)
{
    if (token.front() != '<') return token;
    const KeyBytes& own = cursorKeys().at(term);
    if (const auto key = own.find(token); key != own.end()) return key->second;
    return kCommonKeys.at(token);
}

struct EditCase {
    const char* name;
    std::vector<std::string> keys;  // texts typed as they are, and keys named in <>
    const char* line;
    std::size_t cursor;  // 0-based position in the line
};

const EditCase kEditCases[] = {
    {"Left moves back one", {"abcd", "<Left>", "<Left>", "X"}, "abXd", 3},
    {"Right moves on one", {"abcd", "<Home>", "<Right>", "X"}, "aXcd", 2},
    {"Right at the end adds a blank", {"ab", "<Right>", "c"}, "ab c", 4},
    {"Home", {"abcd", "<Home>", "X"}, "Xbcd", 1},
    {"End", {"abcd", "<Home>", "<End>", "X"}, "abcdX", 5},
    {"Ctrl-Left to the previous word", {"one two", "<Ctrl-Left>", "X"}, "one Xwo", 5},
    {"Ctrl-Right to the next word", {"one two", "<Home>", "<Ctrl-Right>", "X"}, "one Xwo", 5},
    {"Ctrl-End deletes to the end", {"one two", "<Home>", "<Right>", "<Right>", "<Ctrl-End>"}, "on", 2},
    {"Del deletes under the cursor", {"abcd", "<Home>", "<Del>"}, "bcd", 0},
    {"Backspace as DEL", {"abcd", "<Backspace>"}, "abc", 3},
    {"Backspace as Ctrl-H", {"abcd", "<Ctrl-H>"}, "abc", 3},
    {"Backspace at the start deletes under the cursor", {"abcd", "<Home>", "<Backspace>"}, "bcd", 0},
    {"Ins inserts", {"abcd", "<Home>", "<Ins>", "XY"}, "XYabcd", 2},
    {"Ins twice replaces again", {"abcd", "<Home>", "<Ins>", "<Ins>", "XY"}, "XYcd", 2},
    {"an arrow switches insert mode off", {"abcd", "<Home>", "<Ins>", "<Right>", "XY"}, "aXYd", 3},
    {"Backspace keeps insert mode", {"abcd", "<Left>", "<Ins>", "<Backspace>", "XY"}, "abXYd", 4},
    {"Tab to the next multiple of 8", {"ab", "<Tab>", "c"}, "ab      c", 9},
    {"Esc erases the line", {"abcd", "<Esc>", "X"}, "X", 1},
    {"Up beeps and changes nothing", {"ab", "<Up>", "c"}, "abc", 3},
    {"Down beeps and changes nothing", {"ab", "<Down>", "c"}, "abc", 3},
    {"Ctrl-Enter is ignored", {"ab", "<Ctrl-Enter>", "c"}, "abc", 3},
};

PtyOptions onTerminal(const std::string& term)
{
    PtyOptions options;
    options.term = term;
    return options;
}

// Past the title to the material name prompt.
void reachNamePrompt(PtyTerminal& t, const std::string& what)
{
    ASSERT_TRUE(t.waitFor("AISC Column Formula")) << what << "\n" << t.screenText();
    t.type("x");
    ASSERT_TRUE(t.waitForRow(7, "               Enter Material Name / Specification")) << what;
    ASSERT_TRUE(t.waitFor("")) << what;
    t.pump(20ms);
    ASSERT_EQ(t.cursor(), std::make_pair(kNameRow, kNameColumn)) << what;
}

class TerminalKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalKeys, EditTheTypedLineAsTheKeyTableSays)
{
    const std::string term = GetParam();
    for (const EditCase& c : kEditCases) {
        PtyTerminal t({BRELKO42_BINARY}, onTerminal(term));
        const std::string what = term + ": " + c.name;
        reachNamePrompt(t, what);
        for (const std::string& token : c.keys) t.type(bytesOf(term, token));
        EXPECT_TRUE(t.waitForRow(kNameRow, kPrompt + c.line, 2s)) << what << ": the line is\n" << t.row(kNameRow);
        t.pump(20ms);
        EXPECT_EQ(t.row(kNameRow), kPrompt + c.line) << what;
        EXPECT_EQ(t.cursor(), std::make_pair(kNameRow, kNameColumn + static_cast<int>(c.cursor))) << what;
    }
}

// Insert mode shows a block cursor: DECSCUSR where the entry has it (Ss), otherwise the
// entry's "very visible" cursor (cvvis); off again, the usual one.
struct CursorCase {
    const char* term;
    const char* blockOn;
    const char* usualAgain;
};

const CursorCase kCursorCases[] = {
    {"xterm-256color", "\x1b[2 q", "\x1b[0 q"},
    {"tmux-256color", "\x1b[2 q", "\x1b[0 q"},
    {"screen-256color", "\x1b[34l", "\x1b[34h"},
    {"linux", "\x1b[?8c", "\x1b[?0c"},
};

TEST(TerminalKeys, InsertModeShowsABlockCursor)
{
    for (const CursorCase& c : kCursorCases) {
        PtyTerminal t({BRELKO42_BINARY}, onTerminal(c.term));
        reachNamePrompt(t, c.term);
        t.type("ab");
        ASSERT_TRUE(t.waitForRow(kNameRow, kPrompt + "ab")) << c.term;
        t.pump(20ms);
        const std::size_t beforeOn = t.bytesReceived();
        t.type(bytesOf(c.term, "<Ins>"));
        t.pump(50ms);
        EXPECT_NE(t.rawOutput().find(c.blockOn, beforeOn), std::string::npos) << c.term << ": insert mode on";
        if (std::string_view(c.blockOn) == "\x1b[2 q") {
            EXPECT_EQ(t.cursorShape(), (CursorShape{CursorShape::Block, false})) << c.term;
        }
        const std::size_t beforeOff = t.bytesReceived();
        t.type(bytesOf(c.term, "<Ins>"));
        t.pump(50ms);
        EXPECT_NE(t.rawOutput().find(c.usualAgain, beforeOff), std::string::npos) << c.term << ": insert mode off";
        EXPECT_TRUE(t.cursorVisible()) << c.term;
        // Ended while insert mode is on, the terminal gets its usual cursor back.
        t.type(bytesOf(c.term, "<Ins>"));
        t.pump(50ms);
        const std::size_t beforeEnd = t.bytesReceived();
        t.signal(SIGTERM);
        ASSERT_TRUE(t.waitExit().has_value()) << c.term;
        EXPECT_NE(t.rawOutput().find(c.usualAgain, beforeEnd), std::string::npos) << c.term << ": at the end";
        EXPECT_TRUE(t.cursorVisible()) << c.term;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminfo, TerminalKeys,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color", "linux"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace brelko
