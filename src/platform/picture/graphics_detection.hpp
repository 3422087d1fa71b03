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
    bool operator==(const TerminalGraphics&) const = default;
};

// Inside tmux or screen the picture would be drawn by the multiplexer, if at all, so it gets
// quadrant characters whatever it answers. `term` is $TERM; `multiplexerVariable` is true when
// $TMUX or $STY is set (a multiplexer under another TERM).
bool behindMultiplexer(std::string_view term, bool multiplexerVariable);

// The kitty graphics query, the cell size request (CSI 16 t), and the primary device
// attributes request last: every terminal answers that one, so its answer ends the wait.
std::string graphicsQuery();

// `term` is $TERM; the window sizes are those of TIOCGWINSZ, 0 where unknown. Sixel needs
// attribute 4 in the device attributes and a known cell size (from the window size when it
// gives pixels, else from the CSI 16 t answer); kitty needs an OK to its query. Anything
// else, and any terminal multiplexer, gets quadrant characters.
TerminalGraphics detectGraphics(std::string_view term, std::string_view replies, int wsXpixel, int wsYpixel,
                                int cols, int rows);

}  // namespace brelko
