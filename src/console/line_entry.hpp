// Typing a line on the screen: the line editor's keys applied, its line drawn from the
// cell where typing began, wrapping at column 80 and scrolling the window as it grows.
#pragma once

#include <string>

#include "console/console.hpp"

namespace brelko {

// Reads one line; the screen cursor is left where it was when Enter was pressed.
// A break key throws BreakRequested.
std::string enterLine(Console& console);

}  // namespace brelko
