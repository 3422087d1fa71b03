// One row of a schedule solved as `brelko42 solve` solves the same values given as options:
// the same readings, the same refusals (named after the column), the same engine calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/column_solution.hpp"
#include "batch/csv_records.hpp"
#include "batch/material_limits.hpp"
#include "batch/schedule_layout.hpp"
#include "batch/shape_spellings.hpp"
#include "batch/shape_table.hpp"

namespace brelko {

struct ScheduleRowResult {
    std::string error;                 // the message when the row failed; then nothing else holds
    std::optional<ShapeRadius> shape;  // r came from this shape
    std::string_view shapeRText;       // then r as its shortest decimal
    float r = 0;
    ColumnSolution solution;

    bool failed() const { return !error.empty(); }
};

class ScheduleRowSolver {
public:
    explicit ScheduleRowSolver(const ScheduleLayout& layout) : layout_(layout) {}

    // The record as read: a row of another length than the header's fails.
    const ScheduleRowResult& solve(const CsvRecord& record);

private:
    void solveFields(const CsvRecord& record);
    const SpelledShape& spelledShape(std::string_view shape, std::string_view axis);
    std::string_view field(std::span<const std::string_view> fields, ScheduleColumn column) const;
    ColumnSolution solveCase(const Material& material, const ColumnCase& column);

    const ScheduleLayout& layout_;
    ScheduleRowResult result_;
    MaterialLimits limits_;
    ShapeSpellings shapes_;
};

}  // namespace brelko
