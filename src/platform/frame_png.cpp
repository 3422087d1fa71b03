// libpng's simplified writer: it packs the colour numbers into 4 bits a pixel itself (the
// palette has 16 entries) and reports errors in the image instead of jumping out.
#include "platform/frame_png.hpp"

#include <png.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "console/frame_palette.hpp"

namespace brelko {

namespace {

std::array<std::uint8_t, kFramePalette.size() * 3> paletteBytes()
{
    std::array<std::uint8_t, kFramePalette.size() * 3> bytes{};
    for (std::size_t i = 0; i < kFramePalette.size(); ++i) {
        bytes[i * 3] = kFramePalette[i].red;
        bytes[i * 3 + 1] = kFramePalette[i].green;
        bytes[i * 3 + 2] = kFramePalette[i].blue;
    }
    return bytes;
}

std::vector<std::uint8_t> colourNumbers(const GraphicsFrame& frame)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(GraphicsFrame::kWidth * GraphicsFrame::kHeight));
    std::size_t at = 0;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y)
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) pixels[at++] = frame.pixel(x, y);
    return pixels;
}

}  // namespace

std::string framePng(const GraphicsFrame& frame)
{
    const std::vector<std::uint8_t> pixels = colourNumbers(frame);
    const auto palette = paletteBytes();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = GraphicsFrame::kWidth;
    image.height = GraphicsFrame::kHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(kFramePalette.size());
    // No row filters and a low deflate level: a third of the time for a few hundred bytes more.
    image.flags = PNG_IMAGE_FLAG_FAST;

    // The bound holds any image of this size, so the file is written in one pass.
    std::string png(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
    png_alloc_size_t size = png.size();
    if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, palette.data()) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error(message);
    }
    png.resize(size);
    return png;
}

}  // namespace brelko
