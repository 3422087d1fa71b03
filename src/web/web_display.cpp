// The display of the page. The rows go to the page's script as one text per wait, which
// updates only the rows that changed; the frame goes as RGBA pixels once per title.
#include "web/web_display.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <emscripten.h>

#include "console/frame_palette.hpp"
#include "console/graphics_frame.hpp"
#include "console/screen_model.hpp"
#include "console/utf8.hpp"

namespace brelko {

namespace {

// clang-format off
EM_JS(void, showPageScreen, (const char* rows, int row, int column, int insert), {
    brelkoPage.showScreen(UTF8ToString(rows), row, column, insert !== 0);
});
EM_JS(void, showPageFrame, (const std::uint8_t* rgba, int width, int height), {
    brelkoPage.showFrame(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, hidePageFrame, (), { brelkoPage.hideFrame(); });
EM_JS(void, beepPage, (), { brelkoPage.beep(); });
// clang-format on

}  // namespace

std::string screenRows(const ScreenModel& screen)
{
    std::string rows;
    rows.reserve(kScreenRows * (kScreenColumns + 1));
    for (int row = 1; row <= kScreenRows; ++row) {
        for (char32_t c : screen.rowAt(row).cells) appendUtf8(rows, c);
        rows += '\n';
    }
    return rows;
}

void WebDisplay::show(const ScreenModel& screen)
{
    rows_ = screenRows(screen);
    // Column 81 is the pending wrap after column 80; the cursor stays in the last cell.
    showPageScreen(rows_.c_str(), screen.row(), std::min(screen.column(), kScreenColumns), insertMode_ ? 1 : 0);
}

void WebDisplay::ending(const ScreenModel& screen) { show(screen); }

void WebDisplay::beep() { beepPage(); }

void WebDisplay::setInsertMode(bool on) { insertMode_ = on; }

void WebDisplay::enterGraphics(const GraphicsFrame& frame)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(GraphicsFrame::kWidth * GraphicsFrame::kHeight * 4));
    std::size_t at = 0;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
            const Rgb& colour = kFramePalette[frame.pixel(x, y)];
            rgba[at++] = colour.red;
            rgba[at++] = colour.green;
            rgba[at++] = colour.blue;
            rgba[at++] = 0xFF;
        }
    }
    showPageFrame(rgba.data(), GraphicsFrame::kWidth, GraphicsFrame::kHeight);
}

void WebDisplay::leaveGraphics() { hidePageFrame(); }

}  // namespace brelko
