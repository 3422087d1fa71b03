// The 640 × 350 picture of the 16-colour graphics mode and the drawing services the title
// uses on it: rectangle and ellipse outlines, solid and tiled flood fills. Pixel (x, y)
// counts from (0, 0) at the top left; drawing outside the frame is clipped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brelko {

// Four pattern rows of four bytes each; byte k of a row gives bit k of the colour number of
// 8 pixels, the most significant bit being the leftmost pixel.
using TilePattern = std::array<std::uint8_t, 16>;

// The colour the pattern gives pixel (x, y): it is anchored to the frame, repeating every
// 8 pixels across and every 4 rows down.
std::uint8_t tileColour(const TilePattern& pattern, int x, int y);

class GraphicsFrame {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 350;

    GraphicsFrame();

    static bool contains(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    // (x, y) must be inside the frame.
    std::uint8_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, std::uint8_t colour);
    // All colour numbers row by row, kWidth a row, for encoders that take a whole picture.
    const std::uint8_t* pixels() const { return pixels_.data(); }

    void drawRectangle(int x1, int y1, int x2, int y2, std::uint8_t colour);
    // Horizontal semi-axis `radius`, vertical semi-axis radius × aspect rounded to a pixel.
    // The outline is 8-connected and closed, so a fill from inside stops at it.
    void drawEllipse(int cx, int cy, int radius, std::uint8_t colour, double aspect);
    // Paints the 4-connected region of pixels other than `border` around the seed. A seed on
    // the border colour or outside the frame paints nothing.
    void floodFill(int x, int y, std::uint8_t colour, std::uint8_t border);
    // The same region, painted with the tile pattern. The region is found before anything is
    // painted, so pattern pixels in the border colour do not stop the fill.
    void floodFillTiled(int x, int y, const TilePattern& pattern, std::uint8_t border);

    bool operator==(const GraphicsFrame&) const = default;

private:
    // A maximal run of pixels other than the border colour in row y, left to right inclusive.
    struct Span {
        int y, left, right;
    };

    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }
    const std::uint8_t* row(int y) const { return pixels_.data() + index(0, y); }
    std::uint8_t* row(int y) { return pixels_.data() + index(0, y); }
    void drawHorizontal(int x1, int x2, int y, std::uint8_t colour);
    void drawVertical(int x, int y1, int y2, std::uint8_t colour);
    void plotQuadrants(int cx, int cy, int dx, int dy, std::uint8_t colour);
    Span runThrough(int x, int y, std::uint8_t border) const;
    std::vector<Span> findRegion(int x, int y, std::uint8_t border) const;

    std::vector<std::uint8_t> pixels_;
};

}  // namespace brelko
