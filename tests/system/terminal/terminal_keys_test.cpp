// Every key of the line editor sent to the real binary as the bytes a terminal sends for it,
// under four terminfo entries: the cursor keys, Home and End as each entry describes them,
// the Ctrl keys as xterm sends them (the entries that lack them get xterm's bound), and the
// line edited at the material name prompt (row 9, from column 16) as the key table says.
// Also: the forms of the keys that other terminals send, Alt, and the cursor shape of
// insert mode.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"

namespace brelko {
namespace {

using testing::CursorShape;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::reachNamePrompt;
using namespace std::chrono_literals;

constexpr int kNameRow = 9;
constexpr int kNameColumn = 16;
const std::string kPrompt(15, ' ');

using KeyBytes = std::map<std::string, std::string>;

// The keys whose bytes differ between the entries, as their terminfo says (kcub1, khome, ...).
const std::map<std::string, KeyBytes>& cursorKeys()
{
    static const KeyBytes applicationMode{
        {"<Left>", "\x1bOD"}, {"<Right>", "\x1bOC"}, {"<Up>", "\x1bOA"}, {"<Down>", "\x1bOB"}};
    static const std::map<std::string, KeyBytes> keys = [] {
        std::map<std::string, KeyBytes> k;
        k["xterm-256color"] = applicationMode;
        k["xterm-256color"].insert({{"<Home>", "\x1bOH"}, {"<End>", "\x1bOF"}});
        for (const char* term : {"tmux-256color", "screen-256color", "st-256color"}) {
            k[term] = applicationMode;
            k[term].insert({{"<Home>", "\x1b[1~"}, {"<End>", "\x1b[4~"}});
        }
        k["linux"] = {{"<Left>", "\x1b[D"}, {"<Right>", "\x1b[C"}, {"<Up>", "\x1b[A"},
                      {"<Down>", "\x1b[B"}, {"<Home>", "\x1b[1~"}, {"<End>", "\x1b[4~"}};
        return k;
    }();
    return keys;
}

// The same bytes on every terminal: xterm's.
const KeyBytes kCommonKeys{
    {"<Ins>", "\x1b[2~"},
    {"<Del>", "\x1b[3~"},
    {"<Backspace>", "\x7f"},
    {"<Ctrl-H>", "\x08"},
    {"<Ctrl-Left>", "\x1b[1;5D"},
    {"<Ctrl-Right>", "\x1b[1;5C"},
    {"<Ctrl-End>", "\x1b[1;5F"},
    {"<Tab>", "\t"},
    {"<Esc>", "\x1b"},
    {"<Ctrl-Enter>", "\n"},
    {"<Enter>", "\r"},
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
    {"Esc erases the line", {"abcd", "<Esc>", "<pause>", "X"}, "X", 1},
    {"Alt with a letter types nothing", {"ab", "\x1by", "c"}, "abc", 3},
    {"a byte that is not UTF-8 is U+FFFD",
     {"A\xe9"
      "B"},
     "A\uFFFD"
     "B",
     3},
    {"Alt with a key changes nothing", {"ab", "<Home>", "\x1b", "<Left>", "c"}, "cb", 1},
    {"Up beeps and changes nothing", {"ab", "<Up>", "c"}, "abc", 3},
    {"Down beeps and changes nothing", {"ab", "<Down>", "c"}, "abc", 3},
    {"Ctrl-Enter is ignored", {"ab", "<Ctrl-Enter>", "c"}, "abc", 3},
};

// A pause longer than the Esc delay ends an Esc, which would otherwise be Alt with the next key.
void typeKey(PtyTerminal& t, const std::string& term, const std::string& token)
{
    if (token == "<pause>") {
        t.pump(100ms);
        return;
    }
    t.type(bytesOf(term, token));
}

PtyOptions onTerminal(const std::string& term)
{
    PtyOptions options;
    options.term = term;
    return options;
}

class TerminalKeys : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalKeys, EditTheTypedLineAsTheKeyTableSays)
{
    const std::string term = GetParam();
    for (const EditCase& c : kEditCases) {
        PtyTerminal t({BRELKO42_BINARY}, onTerminal(term));
        const std::string what = term + ": " + c.name;
        ASSERT_TRUE(reachNamePrompt(t)) << what;
        for (const std::string& token : c.keys) typeKey(t, term, token);
        EXPECT_TRUE(t.waitForRow(kNameRow, kPrompt + c.line, 2s)) << what << ": the line is\n" << t.row(kNameRow);
        t.pump(20ms);
        EXPECT_EQ(t.row(kNameRow), kPrompt + c.line) << what;
        EXPECT_EQ(t.cursor(), std::make_pair(kNameRow, kNameColumn + static_cast<int>(c.cursor))) << what;
    }
}

// The common forms of the keys, as terminals and multiplexers send them whatever TERM says,
// each checked by what it does to a line; the line is erased with Esc between two forms.
struct FormCase {
    const char* form;
    std::vector<std::string> keys;  // "*" stands for the form
    const char* line;
    std::size_t cursor;
};

const FormCase kFormCases[] = {
    {"\x1b[1~", {"abcd", "*", "X"}, "Xbcd", 1},
    {"\x1b[7~", {"abcd", "*", "X"}, "Xbcd", 1},
    {"\x1b[H", {"abcd", "*", "X"}, "Xbcd", 1},
    {"\x1bOH", {"abcd", "*", "X"}, "Xbcd", 1},
    {"\x1b[4~", {"abcd", "<Home>", "*", "X"}, "abcdX", 5},
    {"\x1b[8~", {"abcd", "<Home>", "*", "X"}, "abcdX", 5},
    {"\x1b[F", {"abcd", "<Home>", "*", "X"}, "abcdX", 5},
    {"\x1bOF", {"abcd", "<Home>", "*", "X"}, "abcdX", 5},
    {"\x1b[2~", {"abcd", "<Home>", "*", "XY"}, "XYabcd", 2},
    {"\x1b[3~", {"abcd", "<Home>", "*"}, "bcd", 0},
    {"\x1b[1;5D", {"one two", "*", "X"}, "one Xwo", 5},
    {"\x1b[5D", {"one two", "*", "X"}, "one Xwo", 5},
    {"\x1bOd", {"one two", "*", "X"}, "one Xwo", 5},
    {"\x1b[1;5C", {"one two", "<Home>", "*", "X"}, "one Xwo", 5},
    {"\x1b[5C", {"one two", "<Home>", "*", "X"}, "one Xwo", 5},
    {"\x1bOc", {"one two", "<Home>", "*", "X"}, "one Xwo", 5},
    {"\x1b[1;5F", {"one two", "<Home>", "<Right>", "<Right>", "*"}, "on", 2},
    {"\x1b[8^", {"one two", "<Home>", "<Right>", "<Right>", "*"}, "on", 2},
};

TEST_P(TerminalKeys, CommonFormsOfTheKeysBesidesTheEntrysOwn)
{
    const std::string term = GetParam();
    PtyTerminal t({BRELKO42_BINARY}, onTerminal(term));
    ASSERT_TRUE(reachNamePrompt(t)) << term;
    for (const FormCase& c : kFormCases) {
        const std::string what = term + ": " + ::testing::PrintToString(std::string(c.form));
        for (const std::string& token : c.keys) typeKey(t, term, token == "*" ? std::string(c.form) : token);
        EXPECT_TRUE(t.waitForRow(kNameRow, kPrompt + c.line, 2s)) << what << ": the line is\n" << t.row(kNameRow);
        t.pump(20ms);
        EXPECT_EQ(t.cursor(), std::make_pair(kNameRow, kNameColumn + static_cast<int>(c.cursor))) << what;
        typeKey(t, term, "<Esc>");
        typeKey(t, term, "<pause>");
        ASSERT_TRUE(t.waitForRow(kNameRow, "")) << what << ": Esc erases the line";
    }
}

// Alt held by chance: Alt+y is no key for the title, and types nothing at the prompt.
TEST_P(TerminalKeys, AltWithALetterEndsNoTitleAndTypesNothing)
{
    const std::string term = GetParam();
    PtyTerminal t({BRELKO42_BINARY}, onTerminal(term));
    ASSERT_TRUE(t.waitFor("AISC Column Formula")) << term;
    t.type("\x1by");
    t.pump(100ms);
    EXPECT_NE(t.screenText().find("AISC Column Formula"), std::string::npos) << term << ": the title is still shown";
    ASSERT_TRUE(reachNamePrompt(t)) << term;
    t.type("\x1by");
    t.type("\r");
    ASSERT_TRUE(t.waitFor("Modulus of elasticity")) << term;
    EXPECT_EQ(t.row(kNameRow), "") << term << ": the name is empty";
}

// Overwrite mode shows an underline cursor and insert mode a block: DECSCUSR where the entry
// has it (Ss), otherwise the entry's normal (cnorm) and "very visible" (cvvis) cursors. At
// the end the terminal's own shape comes back, by the entry's Se (xterm's DECSCUSR 0 would
// leave a blinking block).
struct CursorCase {
    const char* term;
    const char* overwrite;  // sent when the prompt is first shown; empty: nothing to send
    const char* insert;
    const char* usual;
};

const CursorCase kCursorCases[] = {
    {"xterm-256color", "\x1b[4 q", "\x1b[2 q", "\x1b[2 q"},
    {"tmux-256color", "\x1b[4 q", "\x1b[2 q", "\x1b[2 q"},
    {"screen-256color", "", "\x1b[34l", "\x1b[34h"},
    {"linux", "", "\x1b[?8c", "\x1b[?0c"},
};

TEST(TerminalKeys, InsertModeShowsABlockCursorAndOverwriteAnUnderline)
{
    const CursorShape underline{CursorShape::Underline, false};
    const CursorShape block{CursorShape::Block, false};
    const bool bySequence[] = {true, true, false, false};
    for (std::size_t i = 0; i < std::size(kCursorCases); ++i) {
        const CursorCase& c = kCursorCases[i];
        PtyTerminal t({BRELKO42_BINARY}, onTerminal(c.term));
        ASSERT_TRUE(reachNamePrompt(t)) << c.term;
        if (bySequence[i]) {
            EXPECT_NE(t.rawOutput().find(c.overwrite), std::string::npos) << c.term << ": overwrite at the start";
            EXPECT_EQ(t.cursorShape(), underline) << c.term;
        }
        t.type("ab");
        ASSERT_TRUE(t.waitForRow(kNameRow, kPrompt + "ab")) << c.term;
        t.pump(20ms);
        const std::size_t beforeOn = t.bytesReceived();
        t.type(bytesOf(c.term, "<Ins>"));
        t.pump(50ms);
        EXPECT_NE(t.rawOutput().find(c.insert, beforeOn), std::string::npos) << c.term << ": insert mode on";
        if (bySequence[i]) {
            EXPECT_EQ(t.cursorShape(), block) << c.term;
        }
        const std::size_t beforeOff = t.bytesReceived();
        t.type(bytesOf(c.term, "<Ins>"));
        t.pump(50ms);
        const std::string overwriteAgain = bySequence[i] ? c.overwrite : c.usual;
        EXPECT_NE(t.rawOutput().find(overwriteAgain, beforeOff), std::string::npos) << c.term << ": insert mode off";
        if (bySequence[i]) {
            EXPECT_EQ(t.cursorShape(), underline) << c.term;
        }
        EXPECT_TRUE(t.cursorVisible()) << c.term;
        // Ended while insert mode is on, the terminal gets its own cursor back.
        t.type(bytesOf(c.term, "<Ins>"));
        t.pump(50ms);
        const std::size_t beforeEnd = t.bytesReceived();
        t.signal(SIGTERM);
        ASSERT_TRUE(t.waitExit().has_value()) << c.term;
        EXPECT_NE(t.rawOutput().find(c.usual, beforeEnd), std::string::npos) << c.term << ": at the end";
        EXPECT_TRUE(t.cursorVisible()) << c.term;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminfo, TerminalKeys,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color", "st-256color",
                                           "linux"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace brelko
