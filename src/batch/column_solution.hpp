// One column solved by the engine calls of the single-column run, without a program run:
// what `brelko42 solve` computes, for the schedules and the page's calculator.
#pragma once

#include <string>
#include <string_view>

#include "driver/program.hpp"
#include "engine/column_formula.hpp"

namespace brelko {

struct ColumnSolution {
    float Cc = 0, KLr = 0, Scr = 0, FS = 0, Fa = 0;
    std::string_view typeLabel;  // "Short" or "Slender"
    // Empty when solved; else the engine fault's message with the values the failing formula
    // was given, "Division by zero (K = 1, L = 120, r = 0)".
    std::string fault;

    bool solved() const { return fault.empty(); }
};

// Cc from the material, then KL/r = K × L ÷ r, then the short or slender formula.
ColumnSolution solveColumn(const Material& material, const ColumnCase& column);
// The same with Cc and its cube already computed from this material (a schedule computes
// them once for the rows that share a material).
ColumnSolution solveColumn(const Material& material, const ColumnCase& column, const SlendernessLimit& limit);

}  // namespace brelko
