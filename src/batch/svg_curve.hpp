// The svg format: the column curve of a filled range as a standalone SVG 1.1 drawing.
#pragma once

#include <string>

#include "driver/program.hpp"

namespace brelko {

// Fa against KL/r for the rows lowest to highest: the short rows as a solid line
// (id "short-part"), the slender rows dashed (id "slender-part"), a part of one row as a dot;
// a dotted vertical line at Cc (id "cc-line") labelled with its value when Cc lies on the
// KL/r axis; axes with ticks; the material name as the title.
std::string columnCurveSvg(const Program& program);

}  // namespace brelko
