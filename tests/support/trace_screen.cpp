/*
 * Replays recorded terminal output into a libvterm terminal once, at construction, and then only
 * reads the result. The bytes go through ApcFilter before libvterm sees them. screenRow works on
 * any libvterm screen, and TraceScreen::row hands its own to it.
 */
#include "support/trace_screen.hpp"

#include <vterm.h>

#include <cstdint>
#include <stdexcept>

#include "console/utf8.hpp"
#include "support/apc_filter.hpp"

namespace brelko::testing {

namespace {

// libvterm marks the right half of a double-width character with this value.
constexpr std::uint32_t kWideContinuation = 0xFFFFFFFF;

}  // namespace

TraceScreen::TraceScreen(std::string_view sent, int rows, int cols)
{
    vterm_ = vterm_new(rows, cols);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    // Without this libvterm ignores a program's switch to the alternate screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    ApcFilter filter;
    const std::string shown = filter.pass(sent);
    vterm_input_write(vterm_, shown.data(), shown.size());
}

TraceScreen::~TraceScreen() { vterm_free(vterm_); }

std::string screenRow(VTerm* vterm, VTermScreen* screen, int rowNumber)
{
    int rows = 0;
    int cols = 0;
    vterm_get_size(vterm, &rows, &cols);
    if (rowNumber < 1 || rowNumber > rows) throw std::out_of_range("libvterm screen: no such row");
    std::u32string text;
    for (int col = 0; col < cols; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{rowNumber - 1, col}, &cell);
        // The left half already gave the character, so the row text has fewer characters than
        // columns.
        if (cell.chars[0] == kWideContinuation) continue;
        if (cell.chars[0] == 0) text += U' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) text += cell.chars[i];
    }
    // On a blank row the search gives npos, and npos + 1 is 0, so everything is erased.
    text.erase(text.find_last_not_of(U' ') + 1);
    return encodeUtf8(text);
}

std::string TraceScreen::row(int rowNumber) const { return screenRow(vterm_, screen_, rowNumber); }

std::pair<int, int> TraceScreen::cursor() const
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row + 1, position.col + 1};
}

}  // namespace brelko::testing
