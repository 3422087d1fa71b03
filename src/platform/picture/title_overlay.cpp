// Cursor saving (DECSC, DECRC) also saves the character attributes, so ncurses finds the
// terminal in the state it left it in.
#include "platform/picture/title_overlay.hpp"

#include "console/utf8.hpp"

namespace brelko {

namespace {

// Two literals, because a hexadecimal escape takes every hex digit that follows: "\x1b7" would be
// read as one character out of range.
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
constexpr std::string_view kTopLeft = "\x1b[1;1H";
constexpr std::string_view kSixelAtTopLeft = "\x1b[?80h";
constexpr std::string_view kSixelScrolling = "\x1b[?80l";
constexpr std::string_view kBrightWhiteOnBlack = "\x1b[0;97;40m";

// Addresses the cursor anew for each run and writes nothing for blanks, so the image stays visible
// there. A row holding "AB  C" from column 1 gives AB at column 1 and C at column 5.
void appendRuns(std::string& out, const ScreenModel& model)
{
    for (int row = 1; row <= kScreenRows; ++row) {
        int column = 1;
        while (column <= kScreenColumns) {
            if (model.cell(row, column) == U' ') {
                ++column;
                continue;
            }
            out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
            // The column is tested first, so the model is not asked for a cell past the last
            // column.
            while (column <= kScreenColumns && model.cell(row, column) != U' ')
                appendUtf8(out, model.cell(row, column++));
        }
    }
}

}  // namespace

std::string sixelOverCells(std::string_view sixel, const ScreenModel& model)
{
    std::string out(kSaveCursor);
    out += kSixelAtTopLeft;
    out += kTopLeft;
    out += sixel;
    out += kSixelScrolling;
    out += kBrightWhiteOnBlack;
    appendRuns(out, model);
    out += kRestoreCursor;
    return out;
}

// No texts are written again here, since encodeKitty places the image below them with z=-1.
std::string kittyUnderCells(std::string_view kitty)
{
    std::string out(kSaveCursor);
    out += kTopLeft;
    out += kitty;
    out += kRestoreCursor;
    return out;
}

}  // namespace brelko
