// The message of an engine fault in a batch run: the fault's own message and the values
// that the failing formula was given.
#pragma once

#include <string>

#include "driver/program.hpp"
#include "engine/run_error.hpp"

namespace brelko {

// E.g. "Division by zero (E = 29000, Fy = 0)" for Cc, "(K = 1, L = 120, r = 0)" for KL/r,
// "(KL/r = -60, Cc = 0, Fy = 36)" for the short formula, "(KL/r = ..., E = ...)" for the slender one.
std::string engineFaultMessage(const FatalError& failure, const Program& program);

}  // namespace brelko
