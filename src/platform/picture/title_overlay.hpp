// The bytes that put the title picture on a terminal that shows pixels, sent after ncurses
// has drawn the text cells: the image at the top left cell with the cursor saved and
// restored, and for sixel, which paints over the cells, the texts written again on top.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_model.hpp"

namespace brelko {

// A sixel image (DCS ... ST) at row 1, column 1 without scrolling (DECSDM), then every run of
// non-blank cells of the model in bright white on black.
std::string sixelOverCells(std::string_view sixel, const ScreenModel& model);

// A kitty graphics image (placed under the text, cursor not moved) at row 1, column 1.
std::string kittyUnderCells(std::string_view kitty);

}  // namespace brelko
