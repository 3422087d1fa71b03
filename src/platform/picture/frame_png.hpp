// The title frame as a PNG file, for displays that take compressed pictures.
#pragma once

#include <string>

#include "console/graphics_frame.hpp"
#include "platform/process/outcome.hpp"

namespace brelko {

// A 640 × 350 PNG whose palette is the 16 colours of the graphics mode, each pixel its colour
// number. Made for speed rather than the smallest file; libpng's reason when it fails.
Outcome<std::string> framePng(const GraphicsFrame& frame);

}  // namespace brelko
