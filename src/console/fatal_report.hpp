// The one place where a failure ends the run: the report line (or "*Break*") on the screen,
// then, at a terminal, the closing prompt and one key.
#pragma once

#include "console/console.hpp"
#include "engine/run_error.hpp"

namespace brelko {

void reportFatalError(Console& console, const FatalError& failure);
void reportBreak(Console& console);

// The report line without its leading new line, e.g.
// "Division by zero in module BRELKO42 at address 1B42:0120".
std::string reportLine(const FatalError& failure);

}  // namespace brelko
