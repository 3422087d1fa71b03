// The json format: the material, Cc and the rows of one run, numbers as in csv.
#pragma once

#include <optional>
#include <string>

#include "batch/shape_table.hpp"
#include "driver/program.hpp"

namespace brelko {

// {"material": {...}, "Cc": ..., "identification": ..., "rows": [the solved case]}, with
// "shape": {"name", "type", "axis", "units"} after the identification when r came from a shape.
std::string caseJson(const Program& program, const std::optional<ShapeRadius>& shape = std::nullopt);
// {"material": {...}, "Cc": ..., "rows": [one object per KL/r of the filled range]}
std::string tableJson(const Program& program);

}  // namespace brelko
