// A PNG read back into plain 8-bit RGB through libpng, so that a test can compare the
// picture a display was sent with the frame it came from, pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphics_frame.hpp"

namespace brelko::testing {

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row
    std::string error;              // libpng's message when the PNG could not be read
};

RgbPicture decodePng(std::string_view png);

// Pixels of the picture whose colour is not the palette colour of the frame's pixel; a
// picture of another size counts every pixel of the frame.
std::size_t pixelsDifferingFrom(const RgbPicture& picture, const GraphicsFrame& frame);

}  // namespace brelko::testing
