// What one batch command asks for, after its options have been read and checked: the
// command, the material, the column case (with the shape its r came from) or the KL/r range,
// the shape pattern or the schedule, and the output format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/shape_table.hpp"
#include "driver/program.hpp"

namespace brelko {

enum class BatchCommand { Solve, Table, Shapes, Schedule };

enum class OutputFormat { Text, Csv, Json, Svg };

struct BatchRequest {
    BatchCommand command = BatchCommand::Table;
    OutputFormat format = OutputFormat::Text;
    Material material;
    ColumnCase column;                 // solve only
    std::optional<ShapeRadius> shape;  // solve with --shape: column.r is its r
    std::int16_t lowestKLr = 1;        // table only
    std::int16_t highestKLr = 200;
    std::string pattern;   // shapes only
    std::string schedule;  // the schedule's file name, "-" for standard input
};

}  // namespace brelko
