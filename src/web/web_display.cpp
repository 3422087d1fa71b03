// The display of the page. The rows go to the page's script as one text per wait, which
// updates only the rows that changed; the frame goes as RGBA pixels once per title.
#include "web/web_display.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>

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
EM_JS(void, showPageFrame, (const std::uint8_t* rgba, int width, int height), {
    brelkoPage.showFrame(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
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
    // One 32-bit word a pixel, R, G, B and A in memory order, looked up by colour number; the
    // buffer is not zeroed first, as the loop fills it whole (zeroing byte by byte was most of
    // the title's time on a slow phone).
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint32_t, kFramePalette.size()> words{};
    for (std::size_t colour = 0; colour < words.size(); ++colour) {
        const Rgb& rgb = kFramePalette[colour];
        words[colour] = rgb.red | std::uint32_t{rgb.green} << 8 | std::uint32_t{rgb.blue} << 16 | 0xFF000000u;
    }
    constexpr std::size_t kPixels = std::size_t{GraphicsFrame::kWidth} * GraphicsFrame::kHeight;
    const std::unique_ptr<std::uint32_t[]> rgba(new std::uint32_t[kPixels]);
    const std::uint8_t* colours = frame.pixels();
    for (std::size_t at = 0; at < kPixels; ++at) rgba[at] = words[colours[at] % words.size()];
    showPageFrame(reinterpret_cast<const std::uint8_t*>(rgba.get()), GraphicsFrame::kWidth, GraphicsFrame::kHeight);
}

void WebDisplay::leaveGraphics() { hidePageFrame(); }

}  // namespace brelko
