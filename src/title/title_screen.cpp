// The title: the frame is drawn whole, shown under its four texts, and left for a blank
// text screen after one key, which goes nowhere else. A display that cannot show the
// picture (a transcript) gets the texts alone, and the frame is never drawn for it.
#include "title/title_screen.hpp"

#include <optional>

#include "console/graphics_frame.hpp"
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "title/title_frame.hpp"

namespace brelko {

namespace {

// The display shows the frame until it is left; leaving it on every way out of the title,
// a break or the end of input included, keeps the display from a frame that is gone and
// puts a fatal report on the text screen.
class ShownFrame {
public:
    ShownFrame(Display& display, const GraphicsFrame* frame) : display_(display), shown_(frame != nullptr)
    {
        if (shown_) display_.enterGraphics(*frame);
    }
    ~ShownFrame()
    {
        if (shown_) display_.leaveGraphics();
    }
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;

private:
    Display& display_;
    bool shown_;
};

// The texts are written by the terminal over the picture; their cells are black as the
// graphics mode paints them.
std::optional<GraphicsFrame> pictureFor(const Display& display)
{
    if (!display.showsGraphics()) return std::nullopt;
    GraphicsFrame frame = drawTitleFrame();
    clearTextCells(frame);
    return frame;
}

}  // namespace

void drawTitleScreen(Console& console)
{
    const std::optional<GraphicsFrame> frame = pictureFor(console.display);
    clearScreen(console);
    {
        const ShownFrame shown(console.display, frame ? &*frame : nullptr);
        for (const TitleText& text : kTitleTexts) {
            moveCursor(console, text.row, text.column);
            writeText(console, text.text, Separator::NewLine);
        }
        waitKeyWithoutAlt(console);
    }
    clearScreen(console);
}

}  // namespace brelko
