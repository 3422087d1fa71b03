// Which values each failing formula was given, read back from the program run it failed in.
#include "batch/engine_fault.hpp"

#include <initializer_list>
#include <utility>

#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

using NamedValue = std::pair<const char*, float>;

std::string listed(std::initializer_list<NamedValue> values)
{
    std::string out;
    // The separator goes in front of a pair, and only once out holds an earlier one, so no comma
    // is left before the closing parenthesis.
    for (const auto& [name, value] : values)
        out += (out.empty() ? "" : ", ") + std::string(name) + " = " + shortestDecimal(value);
    return "(" + out + ")";
}

std::string valuesGiven(FailurePlace place, const FaultValues& values)
{
    switch (place) {
    case FailurePlace::SlendernessRatio: return listed({{"K", values.K}, {"L", values.L}, {"r", values.r}});
    case FailurePlace::ShortFormula: return listed({{"KL/r", values.KLr}, {"Cc", values.Cc}, {"Fy", values.Fy}});
    case FailurePlace::SlenderFormula: return listed({{"KL/r", values.KLr}, {"E", values.E}});
    // Places without a case of their own land here, so a new formula with other inputs needs a
    // case, or its message lists E and Fy.
    default: return listed({{"E", values.E}, {"Fy", values.Fy}});
    }
}

}  // namespace

std::string engineFaultMessage(const FatalError& failure, const FaultValues& values)
{
    return std::string(messageOf(failure.error)) + " " + valuesGiven(failure.place, values);
}

std::string engineFaultMessage(const FatalError& failure, const Program& program)
{
    const Material& material = program.material;
    const ColumnCase& column = program.column;
    // Filled by position, in the order FaultValues declares its members. All seven are floats, so
    // two swapped here would still compile and show values under the wrong names.
    return engineFaultMessage(failure, {material.E, material.Fy, column.K, column.L, column.r, program.slendernessRatio,
                                        program.Cc});
}

}  // namespace brelko
