// Character rules of the text screen: writing, new lines with the scroll of rows 1 to 24,
// clearing the window. The display is told of rows that leave and of clears, so a
// transcript can keep them.
#include "console/screen_model.hpp"

#include <algorithm>

#include "console/devices.hpp"
#include "console/utf8.hpp"

namespace brelko {

int ScreenModel::lastRowWithText(int rows) const
{
    const auto blank = [](const ScreenRow& row) {
        return std::all_of(row.cells.begin(), row.cells.end(), [](char32_t c) { return c == U' '; });
    };
    for (int r = rows; r >= 1; --r)
        if (!blank(rowAt(r))) return r;
    return 0;
}

std::string ScreenRow::text() const
{
    std::size_t end = cells.size();
    while (end > 0 && cells[end - 1] == U' ') --end;
    // The ASCII start of the row, most often all of it, is narrowed in one pass.
    std::string out(end, ' ');
    std::size_t i = 0;
    for (; i < end && cells[i] < 0x80; ++i) out[i] = static_cast<char>(cells[i]);
    out.resize(i);
    for (; i < end; ++i) appendUtf8(out, cells[i]);
    return out;
}

void ScreenModel::putCharacter(char32_t c)
{
    if (column_ > kScreenColumns) newLine();
    rows_[static_cast<std::size_t>(row_ - 1)].cells[static_cast<std::size_t>(column_ - 1)] = c;
    ++column_;
}

void ScreenModel::scrollWindow()
{
    if (display_ != nullptr) display_->scrolledOff(rows_[0]);
    for (int r = 0; r + 1 < kWindowRows; ++r)
        rows_[static_cast<std::size_t>(r)] = rows_[static_cast<std::size_t>(r + 1)];
    rows_[kWindowRows - 1] = ScreenRow{};
}

void ScreenModel::newLine()
{
    column_ = 1;
    if (row_ >= kWindowRows) {
        scrollWindow();
        row_ = kWindowRows;
    } else {
        ++row_;
    }
}

void ScreenModel::clear()
{
    if (display_ != nullptr) display_->clearing(*this);
    for (int r = 0; r < kWindowRows; ++r) rows_[static_cast<std::size_t>(r)] = ScreenRow{};
    row_ = 1;
    column_ = 1;
}

void ScreenModel::moveTo(int row, int column)
{
    row_ = row;
    column_ = column;
}

void ScreenModel::setCell(int row, int column, char32_t c)
{
    rows_[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column - 1)] = c;
}

}  // namespace brelko
