// Drawing on the 640 × 350 frame. Fills are scan-line fills over whole runs of a row with an
// explicit stack of seeds, so a large region needs no deep recursion.
#include "console/graphics_frame.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brelko {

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

// Every run found is maximal within its row, so a run is either wholly visited or not at all
// and checking the seed pixel is enough.
std::vector<GraphicsFrame::Span> GraphicsFrame::findRegion(int x, int y, std::uint8_t border) const
{
    std::vector<Span> spans;
    if (!contains(x, y) || pixel(x, y) == border) return spans;

    std::vector<std::uint8_t> visited(pixels_.size(), 0);
    const auto open = [&](int px, int py) {
        return pixels_[index(px, py)] != border && visited[index(px, py)] == 0;
    };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [seedX, seedY] = seeds.back();
        seeds.pop_back();
        if (!open(seedX, seedY)) continue;

        int left = seedX;
        while (left > 0 && open(left - 1, seedY)) --left;
        int right = seedX;
        while (right + 1 < kWidth && open(right + 1, seedY)) ++right;
        for (int px = left; px <= right; ++px) visited[index(px, seedY)] = 1;
        spans.push_back({seedY, left, right});

        for (const int nextY : {seedY - 1, seedY + 1}) {
            if (nextY < 0 || nextY >= kHeight) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool fillable = open(px, nextY);
                if (fillable && !inRun) seeds.emplace_back(px, nextY);
                inRun = fillable;
            }
        }
    }
    return spans;
}

void GraphicsFrame::floodFill(int x, int y, std::uint8_t colour, std::uint8_t border)
{
    for (const Span& span : findRegion(x, y, border)) {
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(index(span.left, span.y)),
                  pixels_.begin() + static_cast<std::ptrdiff_t>(index(span.right, span.y)) + 1, colour);
    }
}

void GraphicsFrame::floodFillTiled(int x, int y, const TilePattern& pattern, std::uint8_t border)
{
    for (const Span& span : findRegion(x, y, border)) {
        for (int px = span.left; px <= span.right; ++px) pixels_[index(px, span.y)] = tileColour(pattern, px, span.y);
    }
}

}  // namespace brelko
