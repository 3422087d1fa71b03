// The title: the frame is drawn whole, shown under its four texts, and left for a blank
// text screen after one key, which goes nowhere else.
#include "title/title_screen.hpp"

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
    ShownFrame(Display& display, const GraphicsFrame& frame) : display_(display) { display_.enterGraphics(frame); }
    ~ShownFrame() { display_.leaveGraphics(); }
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;

private:
    Display& display_;
};

}  // namespace

void drawTitleScreen(Console& console)
{
    GraphicsFrame frame = drawTitleFrame();
    // The texts are written by the terminal over the picture; their cells are black as the
    // graphics mode paints them.
    clearTextCells(frame);
    clearScreen(console);
    {
        const ShownFrame shown(console.display, frame);
        for (const TitleText& text : kTitleTexts) {
            moveCursor(console, text.row, text.column);
            writeText(console, text.text, Separator::NewLine);
        }
        waitKey(console);
    }
    clearScreen(console);
}

}  // namespace brelko
