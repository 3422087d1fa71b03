// libpng's simplified writer: it packs the colour numbers into 4 bits a pixel itself (the
// palette has 16 entries) and reports errors in the image instead of jumping out.
#include "platform/picture/frame_png.hpp"

#include <png.h>

#include <array>
#include <cstdint>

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

// Enough for the title with room to spare; a busier frame takes a second pass.
constexpr std::size_t kFirstBuffer = 64 * 1024;

}  // namespace

Outcome<std::string> framePng(const GraphicsFrame& frame)
{
    const auto palette = paletteBytes();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = GraphicsFrame::kWidth;
    image.height = GraphicsFrame::kHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(kFramePalette.size());
    // No row filters and a low deflate level: the frame is made once, at the title, where its
    // time counts and a few bytes do not.
    image.flags = PNG_IMAGE_FLAG_FAST;

    std::string png(kFirstBuffer, '\0');
    for (int pass = 0; pass < 2; ++pass) {
        png_alloc_size_t size = png.size();
        if (png_image_write_to_memory(&image, png.data(), &size, 0, frame.pixels(), 0, palette.data()) != 0) {
            png.resize(size);
            return png;
        }
        // A buffer too small comes back with the size it needs.
        if (size <= png.size()) break;
        png.resize(size);
    }
    Failure failure{image.message};
    png_image_free(&image);
    return failure;
}

}  // namespace brelko
