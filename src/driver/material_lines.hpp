// The two material lines that head both printed reports.
#pragma once

#include "driver/program.hpp"

namespace brelko {

// "Material:  " and the name from column 5; then E and Fy with their labels and masks.
void printMaterialLines(Console& console, const Material& material);

}  // namespace brelko
