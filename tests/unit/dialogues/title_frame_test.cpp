// The title picture pixel by pixel, and the drawing services it is made with: closed
// ellipse outlines, scan-line fills into every corner of a region, the tiled fill. The fast
// fills are held to a plain reference fill, on the title and on random scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/graphics_frame.hpp"
#include "title/title_frame.hpp"

namespace brelko {
namespace {

constexpr int kBlack = 0;
constexpr int kGreen = 2;

// The field pattern as the picture shows it: X green, . black; rows repeat every 4 pixel
// rows, columns every 8, counted from the frame's top left corner.
constexpr std::array<const char*, 4> kPatternRows{"..XXXX..", "..XXXX..", "XX....XX", "XX....XX"};

int patternColour(int x, int y)
{
    return kPatternRows[static_cast<std::size_t>(y % 4)][x % 8] == 'X' ? kGreen : kBlack;
}

// Where (x, y) lies against the final opening: below 1 inside, above 1 outside.
double openingMeasure(int x, int y, double extra)
{
    const double dx = (x - 320) / (250.0 + extra);
    const double dy = (y - 175) / (125.0 + extra);
    return dx * dx + dy * dy;
}

const GraphicsFrame& titleFrame()
{
    static const GraphicsFrame frame = drawTitleFrame();
    return frame;
}

struct PixelCase {
    const char* name;
    int x, y;
    int colour;
};

TEST(TitleFrame, PixelTable)
{
    const PixelCase cases[] = {
        {"top left corner stays black", 0, 0, kBlack},
        {"row 0 stays black", 320, 0, kBlack},
        {"column 0 stays black", 0, 175, kBlack},
        {"band seed", 3, 3, kGreen},
        {"outer outline", 1, 1, kGreen},
        {"band left", 2, 175, kGreen},
        {"band top", 320, 4, kGreen},
        {"inner outline corner", 5, 5, kGreen},
        {"band right", 637, 100, kGreen},
        {"band bottom right", 639, 349, kGreen},
        {"inner outline bottom", 320, 344, kGreen},
        {"centre of the opening", 320, 175, kBlack},
        {"just inside the left end", 72, 175, kBlack},
        {"just inside the top", 322, 51, kBlack},
        {"just outside the left end", 65, 175, patternColour(65, 175)},
        {"just outside the top", 322, 49, patternColour(322, 49)},
        {"just outside the bottom", 322, 301, patternColour(322, 301)},
        {"pattern top left", 6, 6, patternColour(6, 6)},
        {"pattern at the fill seed", 10, 10, patternColour(10, 10)},
        {"pattern bottom right", 633, 343, patternColour(633, 343)},
        {"pattern right middle", 620, 175, patternColour(620, 175)},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(titleFrame().pixel(c.x, c.y), c.colour) << c.name << " (" << c.x << ", " << c.y << ")";
    }
    // The chosen outside points show green, so they tell the pattern from a leaked fill.
    EXPECT_EQ(patternColour(65, 175), kGreen);
    EXPECT_EQ(patternColour(322, 49), kGreen);
    EXPECT_EQ(patternColour(322, 301), kGreen);
}

// Every pixel: the band solid green, the field patterned outside the opening and black inside
// it, nothing left of the light-green outlines.
TEST(TitleFrame, WholePictureMatchesItsParts)
{
    int wrong = 0;
    for (int y = 0; y < GraphicsFrame::kHeight && wrong < 5; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth && wrong < 5; ++x) {
            const bool edge = x == 0 || y == 0;
            const bool band = !edge && (x <= 5 || x >= 634 || y <= 5 || y >= 344);
            int expected = -1;
            if (edge) {
                expected = kBlack;
            } else if (band) {
                expected = kGreen;
            } else if (openingMeasure(x, y, -1.0) < 1.0) {
                expected = kBlack;
            } else if (openingMeasure(x, y, 1.0) > 1.0) {
                expected = patternColour(x, y);
            }
            const int actual = titleFrame().pixel(x, y);
            const bool ok = expected == -1 ? actual == kBlack || actual == patternColour(x, y) : actual == expected;
            if (!ok) {
                ++wrong;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected;
            }
        }
    }
}

// Writing a text in the graphics mode paints its cells black. Rows 10, 12 and 17 lie wholly in
// the opening; the lower left cells of row 21 reach past it onto the pattern, so only the
// cleared frame has all four texts on black.
TEST(TitleFrame, TextCellsAreBlack)
{
    GraphicsFrame cleared = titleFrame();
    clearTextCells(cleared);
    for (const TitleText& text : kTitleTexts) {
        const int left = (text.column - 1) * 8;
        const int right = (text.column - 1 + static_cast<int>(text.text.size())) * 8 - 1;
        const int top = (text.row - 1) * 14;
        int patterned = 0;
        for (int y = top; y < top + 14; ++y) {
            for (int x = left; x <= right; ++x) {
                if (titleFrame().pixel(x, y) != kBlack) ++patterned;
                EXPECT_EQ(cleared.pixel(x, y), kBlack) << text.text << " at (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(patterned > 0, text.row == 21) << text.text << ": " << patterned << " pixels off the opening";
        // The cell before the text keeps its picture.
        for (int y = top; y < top + 14; ++y) {
            EXPECT_EQ(cleared.pixel(left - 1, y), titleFrame().pixel(left - 1, y)) << text.text;
        }
    }
}

// Byte k of a pattern row gives bit k of the colour; the most significant bit is the leftmost
// pixel; row and bit follow the frame's own coordinates.
TEST(GraphicsFrameTest, TileColourBits)
{
    TilePattern pattern{};
    pattern[0] = 0x80;      // row 0, bit 0 of the leftmost pixel
    pattern[4 + 3] = 0x01;  // row 1, bit 3 of the rightmost pixel
    pattern[8 + 1] = 0x40;  // row 2, bit 1 of the second pixel
    pattern[8 + 2] = 0x40;  // row 2, bit 2 of the second pixel
    const PixelCase cases[] = {
        {"leftmost of row 0", 0, 0, 1}, {"next pixel of row 0", 1, 0, 0}, {"repeats across", 8, 0, 1},
        {"repeats down", 16, 4, 1},     {"rightmost of row 1", 7, 1, 8},  {"leftmost of row 1", 0, 1, 0},
        {"two bits of row 2", 9, 6, 6}, {"row 3 is empty", 0, 3, 0},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(tileColour(pattern, c.x, c.y), c.colour) << c.name;
    }
}

struct EllipseCase {
    const char* name;
    int radius;
    double aspect;
};

// A fill from the centre stays inside the outline, and the painted region is the inside of
// the ellipse to within a pixel.
TEST(GraphicsFrameTest, EllipseOutlineHoldsAFill)
{
    const EllipseCase cases[] = {
        {"title hole", 10, 0.5}, {"last opening", 250, 0.5}, {"circle", 37, 1.0},
        {"flat", 300, 0.1},      {"tall", 20, 4.0},          {"odd radius", 33, 0.5},
    };
    for (const EllipseCase& c : cases) {
        GraphicsFrame frame;
        frame.drawEllipse(320, 175, c.radius, 10, c.aspect);
        frame.floodFill(320, 175, 3, 10);
        const double a = c.radius;
        const double b = std::round(c.radius * c.aspect);
        int wrong = 0;
        for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
            for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
                const double inner = std::pow((x - 320) / (a - 1), 2) + std::pow((y - 175) / (b - 1), 2);
                const double outer = std::pow((x - 320) / (a + 1), 2) + std::pow((y - 175) / (b + 1), 2);
                const int colour = frame.pixel(x, y);
                if ((outer > 1.0 && colour != 0) || (inner < 1.0 && colour != 3)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// Walls that alternate from the top and the bottom make a serpentine passage: the fill must
// turn back up and down through every bend.
TEST(GraphicsFrameTest, FillFollowsEveryBend)
{
    GraphicsFrame frame;
    frame.drawRectangle(10, 10, 300, 100, 1);
    for (int x = 30; x < 300; x += 20) {
        const bool fromTop = (x / 20) % 2 == 1;
        for (int y = fromTop ? 11 : 20; y <= (fromTop ? 90 : 99); ++y) frame.setPixel(x, y, 1);
    }
    frame.floodFill(295, 95, 4, 1);
    int unfilled = 0;
    for (int y = 11; y < 100; ++y) {
        for (int x = 11; x < 300; ++x) {
            if (frame.pixel(x, y) == 0) ++unfilled;
        }
    }
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(frame.pixel(5, 5), 0) << "the fill left the outline";
}

struct SeedCase {
    const char* name;
    int x, y;
};

TEST(GraphicsFrameTest, SeedOnTheBorderOrOutsidePaintsNothing)
{
    const SeedCase cases[] = {{"on the border", 10, 10}, {"left of the frame", -1, 50}, {"below", 50, 350}};
    for (const SeedCase& c : cases) {
        GraphicsFrame frame;
        frame.drawRectangle(10, 10, 100, 100, 2);
        const GraphicsFrame before = frame;
        frame.floodFill(c.x, c.y, 5, 2);
        EXPECT_TRUE(frame == before) << c.name;
    }
}

// The fills in their first, plain form: the region found run by run with a map of visited
// pixels, then painted pixel by pixel. The fast fills must paint exactly the same pixels.
namespace reference {

struct Span {
    int y, left, right;
};

std::vector<Span> findRegion(const GraphicsFrame& frame, int x, int y, std::uint8_t border)
{
    constexpr int width = GraphicsFrame::kWidth;
    constexpr int height = GraphicsFrame::kHeight;
    std::vector<Span> spans;
    if (!GraphicsFrame::contains(x, y) || frame.pixel(x, y) == border) return spans;

    std::vector<std::uint8_t> visited(static_cast<std::size_t>(width * height), 0);
    const auto at = [](int px, int py) { return static_cast<std::size_t>(py * width + px); };
    const auto open = [&](int px, int py) { return frame.pixel(px, py) != border && visited[at(px, py)] == 0; };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [seedX, seedY] = seeds.back();
        seeds.pop_back();
        if (!open(seedX, seedY)) continue;

        int left = seedX;
        while (left > 0 && open(left - 1, seedY)) --left;
        int right = seedX;
        while (right + 1 < width && open(right + 1, seedY)) ++right;
        for (int px = left; px <= right; ++px) visited[at(px, seedY)] = 1;
        spans.push_back({seedY, left, right});

        for (const int nextY : {seedY - 1, seedY + 1}) {
            if (nextY < 0 || nextY >= height) continue;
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

void paint(GraphicsFrame& frame, const std::vector<Span>& region, std::uint8_t colour)
{
    for (const Span& span : region) {
        for (int px = span.left; px <= span.right; ++px) frame.setPixel(px, span.y, colour);
    }
}

void paintTiled(GraphicsFrame& frame, const std::vector<Span>& region, const TilePattern& pattern)
{
    for (const Span& span : region) {
        for (int px = span.left; px <= span.right; ++px) frame.setPixel(px, span.y, tileColour(pattern, px, span.y));
    }
}

// The title steps with the reference fills.
GraphicsFrame titleFrame()
{
    constexpr std::uint8_t lightGreen = 10;
    const TilePattern pattern = titlePattern();
    GraphicsFrame frame;
    frame.drawRectangle(1, 1, 639, 349, kGreen);
    frame.drawRectangle(5, 5, 634, 344, kGreen);
    paint(frame, findRegion(frame, 3, 3, kGreen), kGreen);
    paintTiled(frame, findRegion(frame, 10, 10, kGreen), pattern);
    for (int radius = 10; radius <= 250; radius += 10) {
        const int seedX = radius == 10 ? 320 : 325 - radius;
        frame.drawEllipse(320, 175, radius, lightGreen, 0.5);
        paint(frame, findRegion(frame, seedX, 175, lightGreen), kBlack);
        frame.drawEllipse(320, 175, radius, kBlack, 0.5);
    }
    return frame;
}

}  // namespace reference

// Empty when the frames agree, else the first pixel in reading order that differs.
std::string firstDifference(const GraphicsFrame& actual, const GraphicsFrame& expected)
{
    if (actual == expected) return {};
    for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                std::ostringstream text;
                text << "pixel (" << x << ", " << y << ") is " << int{actual.pixel(x, y)} << ", expected "
                     << int{expected.pixel(x, y)};
                return text.str();
            }
        }
    }
    return "frames differ outside their pixels";
}

TEST(TitleFrame, SameAsWithTheReferenceFills) { EXPECT_EQ(firstDifference(titleFrame(), reference::titleFrame()), ""); }

// A random scene: outlines of rectangles and ellipses, most in the border colour, some reaching
// past the frame, and in some scenes scattered pixels that break the region into many short
// runs. Four colours only, so the border colour, the fill colour and the pattern's colours
// often coincide. Half the seeds lie near the centre of a shape, so many regions are closed.
struct RandomScene {
    GraphicsFrame frame;
    int seedX = 0, seedY = 0;
    std::uint8_t colour = 0, border = 0;
    TilePattern pattern{};
    std::string description;
};

RandomScene randomScene(std::mt19937& random)
{
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto anyColour = [&] { return static_cast<std::uint8_t>(between(0, 3)); };
    RandomScene scene;
    // A black border leaves only the outlines and the scattered pixels to fill.
    scene.border = static_cast<std::uint8_t>(between(0, 5) == 0 ? 0 : between(1, 3));
    scene.colour = anyColour();
    const auto shapeColour = [&] { return between(0, 2) == 0 ? anyColour() : scene.border; };
    std::vector<std::pair<int, int>> centres;
    const int shapes = between(1, 14);
    for (int i = 0; i < shapes; ++i) {
        const int x = between(-40, 680);
        const int y = between(-40, 390);
        if (between(0, 1) == 0) {
            const int x2 = between(-40, 680);
            const int y2 = between(-40, 390);
            scene.frame.drawRectangle(x, y, x2, y2, shapeColour());
            centres.emplace_back((x + x2) / 2, (y + y2) / 2);
        } else {
            scene.frame.drawEllipse(x, y, between(0, 400), shapeColour(), between(1, 40) / 10.0);
            centres.emplace_back(x, y);
        }
    }
    const int noisePercent = between(0, 2) == 0 ? between(1, 60) : 0;
    if (noisePercent > 0) {
        // One draw a pixel: its low bits pick the colour, the rest whether it is set.
        for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
            for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
                const std::uint32_t draw = random();
                if (static_cast<int>((draw >> 2) % 100) < noisePercent) {
                    scene.frame.setPixel(x, y, static_cast<std::uint8_t>(draw & 3));
                }
            }
        }
    }
    if (between(0, 1) == 0) {
        const auto [x, y] = centres[static_cast<std::size_t>(between(0, shapes - 1))];
        scene.seedX = std::clamp(x + between(-3, 3), 0, GraphicsFrame::kWidth - 1);
        scene.seedY = std::clamp(y + between(-3, 3), 0, GraphicsFrame::kHeight - 1);
    } else {
        scene.seedX = between(-5, GraphicsFrame::kWidth + 4);
        scene.seedY = between(-5, GraphicsFrame::kHeight + 4);
    }
    // Most seeds on the border colour move right off it, so most scenes have a region.
    if (GraphicsFrame::contains(scene.seedX, scene.seedY) && between(0, 3) != 0) {
        while (scene.seedX + 1 < GraphicsFrame::kWidth && scene.frame.pixel(scene.seedX, scene.seedY) == scene.border) {
            ++scene.seedX;
        }
    }
    // Bytes 0 and 1 of each row give colours 0 to 3.
    for (std::size_t row = 0; row < 4; ++row) {
        scene.pattern[row * 4] = static_cast<std::uint8_t>(between(0, 255));
        scene.pattern[row * 4 + 1] = static_cast<std::uint8_t>(between(0, 255));
    }
    std::ostringstream text;
    text << shapes << " shapes, noise " << noisePercent << "%, seed (" << scene.seedX << ", " << scene.seedY
         << "), colour " << int{scene.colour} << ", border " << int{scene.border};
    scene.description = text.str();
    return scene;
}

TEST(GraphicsFrameTest, FillsMatchTheReferenceOnRandomScenes)
{
    constexpr std::size_t kFramePixels = GraphicsFrame::kWidth * GraphicsFrame::kHeight;
    std::mt19937 random(42);
    int filled = 0;
    int closed = 0;
    for (int i = 0; i < 300; ++i) {
        const RandomScene scene = randomScene(random);

        const std::vector<reference::Span> region =
            reference::findRegion(scene.frame, scene.seedX, scene.seedY, scene.border);

        GraphicsFrame solid = scene.frame;
        GraphicsFrame expectedSolid = scene.frame;
        solid.floodFill(scene.seedX, scene.seedY, scene.colour, scene.border);
        reference::paint(expectedSolid, region, scene.colour);
        EXPECT_EQ(firstDifference(solid, expectedSolid), "") << "solid fill, scene " << i << ": " << scene.description;

        GraphicsFrame tiled = scene.frame;
        GraphicsFrame expectedTiled = scene.frame;
        tiled.floodFillTiled(scene.seedX, scene.seedY, scene.pattern, scene.border);
        reference::paintTiled(expectedTiled, region, scene.pattern);
        EXPECT_EQ(firstDifference(tiled, expectedTiled), "") << "tiled fill, scene " << i << ": " << scene.description;

        std::size_t regionPixels = 0;
        for (const reference::Span& span : region) regionPixels += static_cast<std::size_t>(span.right - span.left + 1);
        if (regionPixels > 0) ++filled;
        if (regionPixels > 0 && regionPixels < kFramePixels / 2) ++closed;
    }
    // The scenes must mostly fill something, often a closed part of the frame, or the
    // comparison would prove little.
    EXPECT_GT(filled, 240);
    EXPECT_GT(closed, 100);
}

}  // namespace
}  // namespace brelko
