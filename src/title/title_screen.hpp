// The graphic title shown once at start, until a key is pressed.
#pragma once

#include "console/console.hpp"

namespace brelko {

void drawTitleScreen(Console& console);

}  // namespace brelko
