// Drawing on the 640 × 350 frame. Fills are scan-line fills over whole runs of a row: each
// run is found with one scan for the border colour and painted with one fill or copy, and
// the runs still to look around are kept in a list, so a large region needs no recursion.
#include "console/graphics_frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brelko {

namespace {

// The first x at or after `from` where the row has the border colour, or the row's width.
int nextBorder(const std::uint8_t* row, int from, std::uint8_t border)
{
    const void* hit = std::memchr(row + from, border, static_cast<std::size_t>(GraphicsFrame::kWidth - from));
    return hit == nullptr ? GraphicsFrame::kWidth : static_cast<int>(static_cast<const std::uint8_t*>(hit) - row);
}

// The first x from `from` to `last` where the row does not have the border colour, or last + 1.
int nextOpen(const std::uint8_t* row, int from, int last, std::uint8_t border)
{
    while (from <= last && row[from] == border) ++from;
    return from;
}

// One bit a pixel, set only at the left end of each run taken into a region: runs are
// maximal, so that pixel names its run.
class RunStarts {
public:
    // False when the run starting at (x, y) was taken before.
    bool take(int x, int y)
    {
        const auto at = static_cast<std::size_t>(y * GraphicsFrame::kWidth + x);
        const std::uint64_t bit = std::uint64_t{1} << (at % 64);
        std::uint64_t& word = words_[at / 64];
        if ((word & bit) != 0) return false;
        word |= bit;
        return true;
    }

private:
    std::vector<std::uint64_t> words_ =
        std::vector<std::uint64_t>((GraphicsFrame::kWidth * GraphicsFrame::kHeight + 63) / 64, 0);
};

}  // namespace

std::uint8_t tileColour(const TilePattern& pattern, int x, int y)
{
    const auto row = static_cast<std::size_t>(y % 4) * 4;
    const int shift = 7 - x % 8;
    std::uint8_t colour = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        colour = static_cast<std::uint8_t>(colour | (((pattern[row + k] >> shift) & 1) << k));
    }
    return colour;
}

// A copy of a blank frame is one block copy; filling the vector pixel by pixel is a call a
// pixel in a build optimised for size.
GraphicsFrame::GraphicsFrame()
{
    static const std::array<std::uint8_t, static_cast<std::size_t>(kWidth * kHeight)> blank{};
    pixels_.assign(blank.begin(), blank.end());
}

void GraphicsFrame::setPixel(int x, int y, std::uint8_t colour)
{
    if (contains(x, y)) pixels_[index(x, y)] = colour;
}

void GraphicsFrame::drawHorizontal(int x1, int x2, int y, std::uint8_t colour)
{
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) setPixel(x, y, colour);
}

void GraphicsFrame::drawVertical(int x, int y1, int y2, std::uint8_t colour)
{
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) setPixel(x, y, colour);
}

void GraphicsFrame::drawRectangle(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    drawHorizontal(x1, x2, y1, colour);
    drawHorizontal(x1, x2, y2, colour);
    drawVertical(x1, y1, y2, colour);
    drawVertical(x2, y1, y2, colour);
}

void GraphicsFrame::plotQuadrants(int cx, int cy, int dx, int dy, std::uint8_t colour)
{
    setPixel(cx + dx, cy + dy, colour);
    setPixel(cx - dx, cy + dy, colour);
    setPixel(cx + dx, cy - dy, colour);
    setPixel(cx - dx, cy - dy, colour);
}

// The midpoint algorithm, its decision values scaled by 4 to stay in integers. Region 1
// steps x by one pixel each time (the curve is flatter than 45°), region 2 steps y, so
// consecutive points always touch.
void GraphicsFrame::drawEllipse(int cx, int cy, int radius, std::uint8_t colour, double aspect)
{
    if (radius < 0) return;
    const long long a = radius;
    const long long b = std::llround(static_cast<double>(radius) * aspect);
    if (b <= 0) {
        drawHorizontal(cx - radius, cx + radius, cy, colour);
        return;
    }
    const long long a2 = a * a;
    const long long b2 = b * b;
    long long x = 0;
    long long y = b;
    long long stepX = 0;           // 2·b²·x
    long long stepY = 2 * a2 * y;  // 2·a²·y

    long long decision = 4 * b2 - 4 * a2 * b + a2;
    while (stepX < stepY) {
        plotQuadrants(cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
        ++x;
        stepX += 2 * b2;
        if (decision < 0) {
            decision += 4 * (stepX + b2);
        } else {
            --y;
            stepY -= 2 * a2;
            decision += 4 * (stepX - stepY + b2);
        }
    }

    decision = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plotQuadrants(cx, cy, static_cast<int>(x), static_cast<int>(y), colour);
        --y;
        stepY -= 2 * a2;
        if (decision > 0) {
            decision += 4 * (a2 - stepY);
        } else {
            ++x;
            stepX += 2 * b2;
            decision += 4 * (stepX - stepY + a2);
        }
    }
}

// (x, y) must be inside the frame and not in the border colour.
GraphicsFrame::Span GraphicsFrame::runThrough(int x, int y, std::uint8_t border) const
{
    const std::uint8_t* pixels = row(y);
    int left = x;
    while (left > 0 && pixels[left - 1] != border) --left;
    return {y, left, nextBorder(pixels, x, border) - 1};
}

// The region's runs, each once. The list is also the work list: every run in it is looked
// around in turn for the runs that touch it in the rows above and below.
std::vector<GraphicsFrame::Span> GraphicsFrame::findRegion(int x, int y, std::uint8_t border) const
{
    std::vector<Span> spans;
    if (!contains(x, y) || pixel(x, y) == border) return spans;

    RunStarts taken;
    const Span first = runThrough(x, y, border);
    taken.take(first.left, first.y);
    spans.push_back(first);
    for (std::size_t next = 0; next < spans.size(); ++next) {
        const Span span = spans[next];
        for (const int nextY : {span.y - 1, span.y + 1}) {
            if (nextY < 0 || nextY >= kHeight) continue;
            const std::uint8_t* pixels = row(nextY);
            int px = nextOpen(pixels, span.left, span.right, border);
            while (px <= span.right) {
                const Span touching = runThrough(px, nextY, border);
                if (taken.take(touching.left, nextY)) spans.push_back(touching);
                // The pixel after the run is the border or past the row's end.
                px = nextOpen(pixels, touching.right + 2, span.right, border);
            }
        }
    }
    return spans;
}

void GraphicsFrame::floodFill(int x, int y, std::uint8_t colour, std::uint8_t border)
{
    for (const Span& span : findRegion(x, y, border)) {
        std::memset(row(span.y) + span.left, colour, static_cast<std::size_t>(span.right - span.left + 1));
    }
}

void GraphicsFrame::floodFillTiled(int x, int y, const TilePattern& pattern, std::uint8_t border)
{
    const std::vector<Span> spans = findRegion(x, y, border);
    if (spans.empty()) return;
    // The pattern's 4 rows laid across the whole width, so each run is one copy.
    std::array<std::array<std::uint8_t, kWidth>, 4> tiledRows{};
    for (int patternRow = 0; patternRow < 4; ++patternRow) {
        auto& tiled = tiledRows[static_cast<std::size_t>(patternRow)];
        for (int px = 0; px < 8; ++px) tiled[static_cast<std::size_t>(px)] = tileColour(pattern, px, patternRow);
        for (std::size_t px = 8; px < tiled.size(); ++px) tiled[px] = tiled[px - 8];
    }
    for (const Span& span : spans) {
        const auto& tiled = tiledRows[static_cast<std::size_t>(span.y % 4)];
        const auto length = static_cast<std::size_t>(span.right - span.left + 1);
        std::memcpy(row(span.y) + span.left, tiled.data() + span.left, length);
    }
}

}  // namespace brelko
