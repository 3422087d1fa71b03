// The two stores of formula results: the StressTable of a table run, one row per integer KL/r
// from 1 to 200, and the CaseLog of a single-column run, one row per case solved. Rows start as
// zeros with an empty label, are written only by their store operation and never cleared.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brelko {

struct StressRow {
    float Scr = 0, FS = 0, Fa = 0;
    std::string typeLabel;
};

class StressTable;
// Row n holds the result for KL/r = n; rows outside 1 to 200 throw std::out_of_range.
void storeTableRow(StressTable& table, int row, std::string_view label, float Scr, float FS, float Fa);

class StressTable {
public:
    static constexpr int kRows = 201;  // rows 0 to 200; row 0 is never written

    // Rows outside 0 to 200 throw std::out_of_range.
    const StressRow& row(int n) const;

private:
    friend void storeTableRow(StressTable&, int, std::string_view, float, float, float);
    std::array<StressRow, kRows> rows_;
};

struct CaseRow {
    float K = 0, L = 0, r = 0, Scr = 0, FS = 0, Fa = 0;
    std::string typeLabel;
};

class CaseLog;
// Writes row i (numbered from 1), growing the log with empty rows up to it as needed; a row
// below 1 throws std::out_of_range.
void storeCaseRow(CaseLog& log, int row, std::string_view label, float K, float L, float r, float Scr, float FS,
                  float Fa);

// Has no fixed number of rows: a single-column run may solve any number of cases.
class CaseLog {
public:
    // Rows outside 1 to rowCount() throw std::out_of_range.
    const CaseRow& row(int i) const;
    int rowCount() const;

private:
    friend void storeCaseRow(CaseLog&, int, std::string_view, float, float, float, float, float, float);
    std::vector<CaseRow> rows_;  // row i at index i - 1
};

}  // namespace brelko
