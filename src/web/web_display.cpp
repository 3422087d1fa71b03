// The display of the page. The rows go to the page's script as one text per wait, which
// updates only the rows that changed; the frame goes as RGBA pixels once per title.
#include "web/web_display.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include <emscripten.h>

#include "console/frame_palette.hpp"
#include "console/graphics_frame.hpp"
#include "console/screen_model.hpp"
#include "console/utf8.hpp"
#include "web/web_keys.hpp"

namespace brelko {

namespace {

// clang-format off
EM_JS(void, showPageScreen, (const char* rows, int row, int column, int insert), {
    brelkoPage.showScreen(UTF8ToString(rows), row, column, insert !== 0);
});
// The frame as colour numbers, one byte a pixel, and the RGBA word of every byte value, for
// the page to turn into pixels.
EM_JS(void, showPageFrame, (const std::uint8_t* colours, const std::uint32_t* words, int width, int height), {
    brelkoPage.showFrame(HEAPU8.subarray(colours, colours + width * height), HEAPU32.slice(words >> 2, (words >> 2) + 256), width, height);
});
EM_JS(void, hidePageFrame, (), { brelkoPage.hideFrame(); });
EM_JS(void, beepPage, (), { brelkoPage.beep(); });
// clang-format on

// The 25 rows of the model as UTF-8, every row its 80 cells and a line feed.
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

bool blank(const ScreenModel& screen)
{
    for (int row = 1; row <= kScreenRows; ++row)
        if (!screen.rowText(row).empty()) return false;
    return true;
}

}  // namespace

void WebDisplay::show(const ScreenModel& screen)
{
    if (pageKeysPending()) {
        putOff_ = &screen;
        return;
    }
    putOff_ = nullptr;
    rows_ = screenRows(screen);
    draw(screen.row(), screen.column());
}

void WebDisplay::drawPutOff()
{
    if (putOff_ != nullptr) {
        const ScreenModel& screen = *putOff_;
        putOff_ = nullptr;
        rows_ = screenRows(screen);
        draw(screen.row(), screen.column());
    }
    // A paste still being typed rings once, when its last key has been read.
    if (bellPending_ && !pageKeysPending()) {
        beepPage();
        bellPending_ = false;
    }
}

void WebDisplay::clearing(const ScreenModel& screen)
{
    if (!blank(screen)) lastFilledRows_ = screenRows(screen);
}

void WebDisplay::ending(const ScreenModel& screen)
{
    putOff_ = nullptr;
    rows_ = blank(screen) && !lastFilledRows_.empty() ? lastFilledRows_ : screenRows(screen);
    draw(screen.row(), screen.column());
    if (bellPending_) beepPage();
    bellPending_ = false;
}

void WebDisplay::draw(int row, int column)
{
    // Column 81 is the pending wrap after column 80; the cursor stays in the last cell.
    showPageScreen(rows_.c_str(), row, std::min(column, kScreenColumns), insertMode_ ? 1 : 0);
}

void WebDisplay::beep() { bellPending_ = true; }

void WebDisplay::setInsertMode(bool on) { insertMode_ = on; }

void WebDisplay::enterGraphics(const GraphicsFrame& frame)
{
    // One 32-bit word a pixel, R, G, B and A in memory order, looked up by colour number. The
    // page's script lays them out: one pass over the pixels there, optimised as it runs, is
    // many times quicker than the same loop in this module's first, unoptimised code.
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint32_t, 256> words{};
    for (std::size_t value = 0; value < words.size(); ++value) {
        const Rgb& rgb = kFramePalette[value % kFramePalette.size()];
        words[value] = rgb.red | std::uint32_t{rgb.green} << 8 | std::uint32_t{rgb.blue} << 16 | 0xFF000000u;
    }
    showPageFrame(frame.pixels(), words.data(), GraphicsFrame::kWidth, GraphicsFrame::kHeight);
}

void WebDisplay::leaveGraphics() { hidePageFrame(); }

}  // namespace brelko
