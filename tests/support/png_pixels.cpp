/*
 * Decodes a PNG from memory with libpng's simplified interface and compares the result with a
 * frame by looking up each frame pixel in the palette. A failed decode shows as a non-empty error
 * with no pixels and a size of 0 by 0, which the comparison then counts as wrong in every pixel.
 */
#include "support/png_pixels.hpp"

#include <png.h>

#include "console/frame_palette.hpp"

namespace brelko::testing {

RgbPicture decodePng(std::string_view png)
{
    RgbPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        picture.error = image.message;
        return picture;
    }
    // Makes libpng convert whatever the file holds to three bytes a pixel. It must be set before
    // PNG_IMAGE_SIZE, which works from the format.
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        picture.error = image.message;
        picture.rgb.clear();
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

std::size_t pixelsDifferingFrom(const RgbPicture& picture, const GraphicsFrame& frame)
{
    const std::size_t all = static_cast<std::size_t>(GraphicsFrame::kWidth * GraphicsFrame::kHeight);
    if (picture.width != GraphicsFrame::kWidth || picture.height != GraphicsFrame::kHeight ||
        picture.rgb.size() != all * 3)
        return all;
    std::size_t wrong = 0;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
            const Rgb& colour = kFramePalette[frame.pixel(x, y)];
            const std::size_t at = static_cast<std::size_t>(y * GraphicsFrame::kWidth + x) * 3;
            if (picture.rgb[at] != colour.red || picture.rgb[at + 1] != colour.green ||
                picture.rgb[at + 2] != colour.blue)
                ++wrong;
        }
    }
    return wrong;
}

}  // namespace brelko::testing
