// Bounds of the two result stores and the growth of the CaseLog.
#include "engine/result_store.hpp"

#include <cstddef>
#include <stdexcept>

namespace brelko {

// Keeps formula results in two stores that differ in bounds: the table has a fixed size and
// refuses a row outside it, while the log grows when a row past its end is written. Both reject a
// bad row number before touching any data, and writing an existing row replaces it whole.
const StressRow& StressTable::row(int n) const
{
    if (n < 0 || n >= kRows) {
        throw std::out_of_range("StressTable row " + std::to_string(n));
    }
    return rows_[static_cast<std::size_t>(n)];
}

void storeTableRow(StressTable& table, int row, std::string_view label, float Scr, float FS, float Fa)
{
    if (row < 1 || row >= StressTable::kRows) {
        throw std::out_of_range("StressTable row " + std::to_string(row) + " cannot be written");
    }
    table.rows_[static_cast<std::size_t>(row)] = StressRow{Scr, FS, Fa, std::string(label)};
}

const CaseRow& CaseLog::row(int i) const
{
    if (i < 1 || i > rowCount()) {
        throw std::out_of_range("CaseLog row " + std::to_string(i));
    }
    return rows_[static_cast<std::size_t>(i - 1)];
}

int CaseLog::rowCount() const { return static_cast<int>(rows_.size()); }

void storeCaseRow(CaseLog& log, int row, std::string_view label, float K, float L, float r, float Scr, float FS,
                  float Fa)
{
    if (row < 1) {
        throw std::out_of_range("CaseLog row " + std::to_string(row) + " cannot be written");
    }
    const auto index = static_cast<std::size_t>(row - 1);
    if (index >= log.rows_.size()) {
        // On an empty log, row 5 gives index 4 and a resize to 5, leaving rows 1 to 4 empty.
        // Growth may move the rows, so references from row() must not be kept across a store.
        log.rows_.resize(index + 1);
    }
    log.rows_[index] = CaseRow{K, L, r, Scr, FS, Fa, std::string(label)};
}

}  // namespace brelko
