// The message of an engine fault in a batch run: the fault's own message and the values
// that the failing formula was given.
#pragma once

#include <string>

#include "driver/program.hpp"
#include "engine/run_error.hpp"

namespace brelko {

// What the formulas had been given and had made when one of them failed.
struct FaultValues {
    float E = 0, Fy = 0, K = 0, L = 0, r = 0, KLr = 0, Cc = 0;
};

// E.g. "Division by zero (E = 29000, Fy = 0)" for Cc, "(K = 1, L = 120, r = 0)" for KL/r,
// "(KL/r = -60, Cc = 0, Fy = 36)" for the short formula, "(KL/r = ..., E = ...)" for the slender one.
std::string engineFaultMessage(const FatalError& failure, const FaultValues& values);
// The same with the values of a program run.
std::string engineFaultMessage(const FatalError& failure, const Program& program);

}  // namespace brelko
