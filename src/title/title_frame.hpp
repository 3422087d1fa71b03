// The title picture: the frame drawn step by step as the title screen draws it, the tile
// pattern of its field, and the four texts that stand in the opening. Showing it and
// waiting for the key belong to the title dialogue.
#pragma once

#include <array>
#include <string_view>

#include "console/graphics_frame.hpp"

namespace brelko {

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kLightGreen = 10;

// Each 8-pixel text cell of the graphics mode is 14 pixels high.
inline constexpr int kCellPixelWidth = 8;
inline constexpr int kCellPixelHeight = 14;

struct TitleText {
    int row, column;  // 1-based character cell
    std::string_view text;
};

inline constexpr std::array<TitleText, 4> kTitleTexts{{
    {10, 31, "AISC Column Formula"},
    {12, 34, "Main Members"},
    {17, 34, "Release 0.0"},
    {21, 25, "Written by Quennard, PE"},
}};

TilePattern titlePattern();

// The picture after the frame, the patterned field and the 24 growing openings.
GraphicsFrame drawTitleFrame();

// Writing a text in the graphics mode paints its whole cells: the glyph on the black
// background. This gives the frame those backgrounds, so a terminal that draws the texts
// over the picture shows them on black even where a cell reaches past the opening.
void clearTextCells(GraphicsFrame& frame);

}  // namespace brelko
