// The drawing steps of the title picture, in the order the title screen takes them.
#include "title/title_frame.hpp"

namespace brelko {

namespace {

constexpr int kCentreX = 320;
constexpr int kCentreY = 175;
constexpr double kAspect = 0.5;

// Blackens the inside of an ellipse of the given radius and erases its outline: a fill in
// black up to a light-green outline, then the outline again in black.
void openEllipse(GraphicsFrame& frame, int radius, int seedX)
{
    frame.drawEllipse(kCentreX, kCentreY, radius, kLightGreen, kAspect);
    frame.floodFill(seedX, kCentreY, kBlack, kLightGreen);
    frame.drawEllipse(kCentreX, kCentreY, radius, kBlack, kAspect);
}

}  // namespace

TilePattern titlePattern() { return {0, 60, 0, 0, 0, 60, 0, 0, 0, 195, 0, 0, 0, 195, 0, 0}; }

GraphicsFrame drawTitleFrame()
{
    GraphicsFrame frame;
    const TilePattern pattern = titlePattern();
    frame.drawRectangle(1, 1, 639, 349, kGreen);
    frame.drawRectangle(5, 5, 634, 344, kGreen);
    frame.floodFill(3, 3, kGreen, kGreen);
    frame.floodFillTiled(10, 10, pattern, kGreen);
    openEllipse(frame, 10, kCentreX);
    // Each seed lies 5 pixels inside the left end of its ellipse.
    for (int radius = 20; radius <= 250; radius += 10) openEllipse(frame, radius, kCentreX + 5 - radius);
    return frame;
}

void clearTextCells(GraphicsFrame& frame)
{
    for (const TitleText& text : kTitleTexts) {
        const int top = (text.row - 1) * kCellPixelHeight;
        const int left = (text.column - 1) * kCellPixelWidth;
        const int right = left + static_cast<int>(text.text.size()) * kCellPixelWidth - 1;
        for (int y = top; y < top + kCellPixelHeight; ++y) {
            for (int x = left; x <= right; ++x) frame.setPixel(x, y, kBlack);
        }
    }
}

}  // namespace brelko
