// The last row with text, which the stream display writes up to: every row alone, row 1 and
// row 25 included, a blank written over text, and the rows counted from the bottom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_model.hpp"

namespace brelko {
namespace {

TEST(ScreenModel, LastRowWithTextIsTheLowestRowHoldingACharacter)
{
    const struct {
        const char* name;
        std::vector<int> rowsWithText;
        int rows;  // how many rows are looked at
        int last;
    } cases[] = {
        {"an empty screen", {}, kScreenRows, 0},
        {"text on row 1 alone", {1}, kScreenRows, 1},
        {"text on row 1 alone, one row looked at", {1}, 1, 1},
        {"text on row 2 alone", {2}, kScreenRows, 2},
        {"text on rows 3 and 10", {3, 10}, kScreenRows, 10},
        {"text on row 24 alone", {24}, kScreenRows, 24},
        {"text on row 25 alone", {25}, kScreenRows, 25},
        {"row 25 not looked at", {25}, 24, 0},
        {"rows 1 and 25, the window looked at", {1, 25}, 24, 1},
    };
    for (const auto& c : cases) {
        ScreenModel screen;
        for (const int row : c.rowsWithText) screen.setCell(row, 80, U'x');
        EXPECT_EQ(screen.lastRowWithText(c.rows), c.last) << c.name;
    }
    ScreenModel blanked;
    blanked.setCell(1, 1, U'x');
    blanked.setCell(1, 1, U' ');
    EXPECT_EQ(blanked.lastRowWithText(), 0) << "a blank written over the only character";
}

}  // namespace
}  // namespace brelko
