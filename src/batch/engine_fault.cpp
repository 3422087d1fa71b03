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
    for (const auto& [name, value] : values)
        out += (out.empty() ? "" : ", ") + std::string(name) + " = " + shortestDecimal(value);
    return "(" + out + ")";
}

std::string valuesGiven(FailurePlace place, const Program& program)
{
    const Material& material = program.material;
    switch (place) {
    case FailurePlace::SlendernessRatio:
        return listed({{"K", program.column.K}, {"L", program.column.L}, {"r", program.column.r}});
    case FailurePlace::ShortFormula:
        return listed({{"KL/r", program.slendernessRatio}, {"Cc", program.Cc}, {"Fy", material.Fy}});
    case FailurePlace::SlenderFormula: return listed({{"KL/r", program.slendernessRatio}, {"E", material.E}});
    default: return listed({{"E", material.E}, {"Fy", material.Fy}});
    }
}

}  // namespace

std::string engineFaultMessage(const FatalError& failure, const Program& program)
{
    return std::string(messageOf(failure.error)) + " " + valuesGiven(failure.place, program);
}

}  // namespace brelko
