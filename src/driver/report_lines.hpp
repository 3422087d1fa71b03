// Lines that both printed reports share: the empty printed line and the two material lines.
#pragma once

#include "driver/program.hpp"

namespace brelko {

void printEmptyLine(Console& console);
// "Material:  " and the name from column 5; then E and Fy with their labels and masks.
void printMaterialLines(Console& console, const Material& material);

}  // namespace brelko
