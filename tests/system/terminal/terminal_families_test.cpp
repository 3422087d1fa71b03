// What the program sends to each family of terminal, by TERM and the answer to the version
// query, seen at the pseudo-terminal: which queries (none where the terminal could print
// one), which cursor shapes (DECSCUSR where the terminal takes it, whether or not its entry
// says so), and Alt sent as ESC and a key (DECSET 1036) while the program runs, put back at
// the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_terminal.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

const std::string kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q";
const std::string kDeviceAttributes = "\x1b[c";
const std::string kUnderline = "\x1b[4 q";
const std::string kBlock = "\x1b[2 q";
const std::string kAltAsEscape = "\x1b[?1036s\x1b[?1036h";
const std::string kAltPutBack = "\x1b[?1036r";

struct Family {
    const char* term;
    bool queried;
    bool shapes;             // DECSCUSR for overwrite and insert mode
    const char* usualShape;  // what puts the terminal's own cursor back
    bool altAsEscape;
    const char* version = "";  // the answer to the version query (XTVERSION), where one is given
};

const Family kFamilies[] = {
    {"xterm-256color", true, true, "\x1b[2 q", true},
    {"rxvt-unicode-256color", false, true, "\x1b[2 q", false},
    {"st-256color", true, true, "\x1b[2 q", true},
    {"xterm-kitty", true, true, "\x1b[0 q", true},
    {"mlterm", true, true, "\x1b[2 q", true},
    {"screen", false, false, "", false},
    {"tmux-256color", false, true, "\x1b[2 q", false},
    {"linux", false, false, "", false},
    // An entry without Ss: DECSCUSR only where the version answer names a terminal that takes it.
    {"xterm-color", true, false, "", true},
    {"xterm-color", true, true, "\x1b[0 q", true, "foot(1.13.1)"},
};

std::string nameOf(const Family& family)
{
    return std::string(family.term) + (*family.version != '\0' ? std::string(" answering ") + family.version : "");
}

bool contains(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

// Title, the name prompt, a letter in overwrite mode and one in insert mode, then Ctrl-C's
// break report and the key that ends it: the bytes of the whole run.
std::string runToBreak(const Family& family)
{
    PtyOptions options;
    options.term = family.term;
    if (*family.version != '\0') options.answers = {{"\x1b[>0q", std::string("\x1bP>|") + family.version + "\x1b\\"}};
    PtyTerminal t({BRELKO42_BINARY}, options);
    EXPECT_TRUE(t.waitFor("AISC Column Formula")) << nameOf(family);
    t.type("x");
    EXPECT_TRUE(t.waitFor("Enter Material Name / Specification")) << nameOf(family);
    t.type("a");
    EXPECT_TRUE(t.waitForRow(9, std::string(15, ' ') + "a")) << nameOf(family);
    t.type("\x1b[2~");
    t.pump(80ms);
    t.type("b");
    EXPECT_TRUE(t.waitForRow(9, std::string(15, ' ') + "ab")) << nameOf(family);
    t.type("\x03");
    EXPECT_TRUE(t.waitFor("Hit any key to return to system")) << nameOf(family);
    // The report empties the keyboard after a pause: the key that ends it comes after that.
    t.pump(250ms);
    t.type(" ");
    EXPECT_EQ(t.waitExit(), 0) << nameOf(family);
    return t.rawOutput();
}

TEST(TerminalFamilies, QueriesCursorShapesAndAltByTerm)
{
    for (const Family& family : kFamilies) {
        const std::string sent = runToBreak(family);
        EXPECT_EQ(contains(sent, kKittyQuery), family.queried) << nameOf(family);
        EXPECT_EQ(contains(sent, kDeviceAttributes), family.queried) << nameOf(family);
        const std::size_t underline = sent.find(kUnderline);
        const std::size_t broken = sent.find("Hit any key to return to system");
        ASSERT_NE(broken, std::string::npos) << nameOf(family);
        EXPECT_EQ(underline != std::string::npos, family.shapes) << nameOf(family);
        if (family.shapes && underline != std::string::npos) {
            EXPECT_TRUE(contains(sent.substr(underline, broken - underline), kBlock))
                << nameOf(family) << ": insert mode's block";
            EXPECT_TRUE(contains(sent.substr(broken), family.usualShape))
                << nameOf(family) << ": the terminal's own cursor at the end";
        }
        EXPECT_EQ(contains(sent, kAltAsEscape), family.altAsEscape) << nameOf(family);
        EXPECT_EQ(contains(sent, kAltPutBack), family.altAsEscape) << nameOf(family);
        if (family.altAsEscape) {
            EXPECT_LT(sent.find(kAltAsEscape), sent.find("AISC Column Formula")) << nameOf(family);
            EXPECT_GT(sent.rfind(kAltPutBack), broken) << nameOf(family);
        }
    }
}

}  // namespace
}  // namespace brelko
