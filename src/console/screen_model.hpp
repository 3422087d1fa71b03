// The 80 × 25 text screen as the program sees it: cells, the cursor with its pending-wrap
// column 81, and the window of rows 1 to 24 that scrolls and clears while row 25 stays.
// Rows and columns are 1-based everywhere in this file. The display only shows this model.
#pragma once

#include <array>
#include <string>

namespace brelko {

class Display;

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kWindowRows = 24;

struct ScreenRow {
    std::array<char32_t, kScreenColumns> cells;
    ScreenRow() { cells.fill(U' '); }
    // The row as UTF-8 with trailing blanks removed.
    std::string text() const;
};

class ScreenModel {
public:
    explicit ScreenModel(Display* display = nullptr) : display_(display) {}

    int row() const { return row_; }
    // 1 to 81; 81 is the pending-wrap state after column 80 was written.
    int column() const { return column_; }
    // The current column of the output rules: 0 to 80.
    int currentColumn() const { return column_ - 1; }

    void putCharacter(char32_t c);
    void newLine();
    void clear();
    void moveTo(int row, int column);

    const ScreenRow& rowAt(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
    char32_t cell(int row, int column) const { return rowAt(row).cells[static_cast<std::size_t>(column - 1)]; }
    std::string rowText(int row) const { return rowAt(row).text(); }
    // The lowest of the first `rows` rows that holds anything but blanks, 0 when none does.
    int lastRowWithText(int rows = kScreenRows) const;

    // Writes a cell without moving the cursor; the line editor redraws its line this way.
    void setCell(int row, int column, char32_t c);
    // Scrolls the window up by one row, as a new line on row 24 does.
    void scrollWindow();

private:
    std::array<ScreenRow, kScreenRows> rows_{};
    int row_ = 1;
    int column_ = 1;
    Display* display_;
};

}  // namespace brelko
