// The title: the frame is drawn whole, shown under its four texts, and left for a blank
// text screen after one key, which goes nowhere else.
#include "title/title_screen.hpp"

#include "console/graphics_frame.hpp"
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "title/title_frame.hpp"

namespace brelko {

void drawTitleScreen(Console& console)
{
    GraphicsFrame frame = drawTitleFrame();
    // The texts are written by the terminal over the picture; their cells are black as the
    // graphics mode paints them.
    clearTextCells(frame);
    clearScreen(console);
    console.display.enterGraphics(frame);
    for (const TitleText& text : kTitleTexts) {
        moveCursor(console, text.row, text.column);
        writeText(console, text.text, Separator::NewLine);
    }
    waitKey(console);
    console.display.leaveGraphics();
    clearScreen(console);
}

}  // namespace brelko
