// Which way this terminal can show the title picture, found from one batch of queries and
// the bytes the terminal sends back. Detection is a pure function of those bytes and of the
// environment, so that any terminal's answer can be replayed.
#pragma once

#include <string>
#include <string_view>

namespace brelko {

enum class GraphicsMode { Sixel, Kitty, Quadrants, TextOnly };

struct TerminalGraphics {
    GraphicsMode mode;
    int cellWidth = 0, cellHeight = 0;  // pixels of one cell; known for Sixel only
    std::string version{};              // the answer to the version query (XTVERSION), if any
    bool operator==(const TerminalGraphics&) const = default;
};

// What the program knows of its terminal before asking it anything: $TERM and the variables
// that terminals and multiplexers set for the programs in them.
struct TerminalEnvironment {
    std::string_view term{};
    std::string_view colorTerm{};  // $COLORTERM: rxvt sets "rxvt" or "rxvt-xpm" there
    bool multiplexer = false;      // $TMUX or $STY
    bool kittyWindow = false;      // $KITTY_WINDOW_ID
    bool vte = false;              // $VTE_VERSION
    bool wezterm = false;          // $WEZTERM_PANE
};

// Which queries may go to the terminal. A query is a sequence the terminal must take or
// ignore: rxvt prints the kitty query (an APC string) as text, a multiplexer keeps what it
// does not know, so those are asked nothing and get the quadrant picture.
enum class QueryPlan {
    None,         // rxvt, the Linux console, a multiplexer: nothing is asked
    Graphics,     // a terminal known to take or ignore the queries: the whole batch
    DeviceFirst,  // an unknown terminal: the device attributes alone first (every terminal
                  // takes that request), the batch only where the answer shows a VT220 or later
};
QueryPlan queryPlan(const TerminalEnvironment& environment);

// The primary device attributes request alone.
std::string deviceAttributesQuery();
// True where the answer to it names a VT220 or a later class (62 to 65): those terminals
// ignore the application strings they do not know, as the VT220 did.
bool ignoresUnknownStrings(std::string_view replies);

// Inside tmux or screen the picture would be drawn by the multiplexer, if at all, so it gets
// quadrant characters whatever it answers. `term` is $TERM; `multiplexerVariable` is true when
// $TMUX or $STY is set (a multiplexer under another TERM).
bool behindMultiplexer(std::string_view term, bool multiplexerVariable);

// The kitty graphics query, the cell size request (CSI 16 t), the version query (XTVERSION,
// CSI > 0 q), and the primary device attributes request last: every terminal answers that
// one, so its answer ends the wait.
std::string graphicsQuery();

// `term` is $TERM; the window sizes are those of TIOCGWINSZ, 0 where unknown. Sixel needs
// attribute 4 in the device attributes and a known cell size (from the window size when it
// gives pixels, else from the CSI 16 t answer); kitty needs an OK to its query. Anything
// else, and any terminal multiplexer, gets quadrant characters.
TerminalGraphics detectGraphics(std::string_view term, std::string_view replies, int wsXpixel, int wsYpixel, int cols,
                                int rows);

}  // namespace brelko
