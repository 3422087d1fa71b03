// The title frame in the three forms a terminal can show: a sixel image, a kitty graphics
// image, and quadrant block characters. Each is a pure function of the frame; the display
// sends the bytes and writes the texts over them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/frame_palette.hpp"
#include "console/graphics_frame.hpp"
#include "console/screen_model.hpp"
#include "platform/process/outcome.hpp"

namespace brelko {

// Colour numbers of the frame resized to width × height by nearest neighbour, row by row.
std::vector<std::uint8_t> scaleFrame(const GraphicsFrame& frame, int width, int height);

// A DCS ... ST sixel image covering 80 columns by `rows` rows of cells of the given pixel
// size exactly (the whole frame, scaled to it), its colour registers being the colour
// numbers; libsixel's reason when it fails.
Outcome<std::string> encodeSixel(const GraphicsFrame& frame, int cellWidth, int cellHeight, int rows = kScreenRows);

// How many cell rows the sixel image covers in a window of `windowRows`: the screen's 25,
// but never the window's last row, since a terminal may cut off (xterm) or scroll an image
// that reaches it.
int sixelImageRows(int windowRows);

// The frame as a kitty graphics image, a PNG of 640 × 350 (framePng) in base64 chunks, placed
// at the cursor and scaled by the terminal to 80 × 25 cells. It lies under the text (z = -1),
// the cursor does not move, and the terminal sends no answer; libpng's reason when the PNG
// cannot be made.
Outcome<std::string> encodeKitty(const GraphicsFrame& frame);
// Removes the kitty image again.
std::string kittyErase();

// One cell of the quadrant picture: `glyph` shows the blocks in colour `fg`, the rest of
// the cell is colour `bg`.
struct QuadrantCell {
    char32_t glyph;
    std::uint8_t fg, bg;
    bool operator==(const QuadrantCell&) const = default;
};

using QuadrantPicture = std::array<QuadrantCell, kScreenColumns * kScreenRows>;

// Cell (row r, column c), 0-based, is element r × 80 + c. Each cell is 2 × 2 blocks of 4 × 7
// pixels in at most two colours.
QuadrantPicture renderQuadrants(const GraphicsFrame& frame);

// How many of the cell's four blocks its glyph shows in `fg`: 0 to 4.
int blocksInForeground(const QuadrantCell& cell);

}  // namespace brelko
