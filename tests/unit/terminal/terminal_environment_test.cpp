// What the environment decides about the terminal where its entry says nothing or says what
// it does not do: Alt as ESC, DECSCUSR without Ss, blanks written under a multiplexer.
#include <gtest/gtest.h>

#include "platform/terminal/terminal_environment.hpp"

namespace brelko {
namespace {

// Checks, without a terminal, what is decided from a TerminalEnvironment value alone: Alt sent as
// ESC, cursor shapes, the usual shape and background erasing. Each table row goes through all four
// decision functions, so a new terminal needs only a new row. Two further tests cover the
// terminal's version answer as a second source for cursor shapes, and the bytes that set a shape.
struct EnvironmentCase {
    const char* name;
    TerminalEnvironment environment;
    bool altAsEscape;
    bool cursorShapes;
    int usualShape;
    bool erasesInBackground;  // with an entry that has bce
};

TEST(TerminalEnvironment, DecisionsByTermAndVariables)
{
    // Rows name only the fields that matter, and the others keep their defaults. The last two rows
    // pin where a family name must end: rxvt-unicode-256color counts as rxvt-unicode, but
    // rxvt-unicodes-256color gets the same answers as the unknown vt220.
    const EnvironmentCase cases[] = {
        {"xterm", {.term = "xterm-256color"}, true, false, 0, true},
        {"mlterm", {.term = "mlterm"}, true, true, 2, true},
        {"kitty", {.term = "xterm-kitty"}, true, true, 0, true},
        {"st", {.term = "st-256color"}, true, false, 0, true},
        {"rxvt-unicode", {.term = "rxvt-unicode-256color"}, false, true, 2, true},
        {"foot", {.term = "foot"}, true, true, 0, true},
        {"WezTerm", {.term = "wezterm"}, true, true, 0, true},
        {"VTE under xterm's name", {.term = "xterm-256color", .vte = true}, true, true, 0, true},
        {"kitty under xterm's name", {.term = "xterm-256color", .kittyWindow = true}, true, true, 0, true},
        {"Linux console", {.term = "linux"}, false, false, 0, true},
        {"screen", {.term = "screen"}, false, false, 0, false},
        {"tmux", {.term = "tmux-256color"}, false, false, 0, false},
        {"screen under xterm's name", {.term = "xterm-256color", .multiplexer = true}, false, false, 0, false},
        {"kitty inside tmux", {.term = "tmux-256color", .kittyWindow = true}, false, false, 0, false},
        {"unknown", {.term = "vt220"}, false, false, 0, true},
        {"a name that only begins as a family's", {.term = "mltermx"}, false, false, 0, true},
        {"another such name", {.term = "rxvt-unicodes-256color"}, false, false, 0, true},
    };
    for (const EnvironmentCase& c : cases) {
        EXPECT_EQ(asksAltAsEscape(c.environment), c.altAsEscape) << c.name;
        EXPECT_EQ(takesCursorShapes(c.environment), c.cursorShapes) << c.name;
        EXPECT_EQ(usualCursorShape(c.environment), c.usualShape) << c.name;
        EXPECT_EQ(erasesInBackground(c.environment, true), c.erasesInBackground) << c.name;
        // The environment can only take background erasing away: xterm gives true with bce and
        // false without it.
        EXPECT_FALSE(erasesInBackground(c.environment, false)) << c.name << ": an entry without bce";
    }
}

TEST(TerminalEnvironment, CursorShapesByTheVersionAnswer)
{
    // The table expects no cursor shapes for vt220 by its name, so a true below comes from the
    // version answer.
    const TerminalEnvironment unnamed{.term = "vt220"};
    for (const char* version : {"kitty(0.26.5)", "foot(1.13.1)", "WezTerm 20230408", "mlterm(3.9.0)", "VTE(7000)"})
        EXPECT_TRUE(takesCursorShapes(unnamed, version)) << version;
    for (const char* version : {"", "XTerm(379)", "tmux 3.3a"})
        EXPECT_FALSE(takesCursorShapes(unnamed, version)) << version;
    EXPECT_FALSE(takesCursorShapes({.term = "screen"}, "kitty(0.26.5)")) << "a multiplexer passes no shape on";
}

TEST(TerminalEnvironment, ShapeSequences)
{
    EXPECT_EQ(cursorShapeSequence(4), "\x1b[4 q");
    // Shape 0 is written out as a digit, not left empty.
    EXPECT_EQ(cursorShapeSequence(0), "\x1b[0 q");
}

}  // namespace
}  // namespace brelko
