// What one batch command asks for, after its options have been read and checked: the
// command, the material, the column case or the KL/r range, and the output format.
#pragma once

#include <cstdint>

#include "driver/program.hpp"

namespace brelko {

enum class BatchCommand { Solve, Table };

enum class OutputFormat { Text, Csv, Json, Svg };

struct BatchRequest {
    BatchCommand command = BatchCommand::Table;
    OutputFormat format = OutputFormat::Text;
    Material material;
    ColumnCase column;  // solve only
    std::int16_t lowestKLr = 1;  // table only
    std::int16_t highestKLr = 200;
};

}  // namespace brelko
