// Value tests standing in for the floating-point unit's unmasked exceptions: every operation
// runs in plain double arithmetic and its operands and result decide the fault, so no trap
// handler and no floating-point environment are involved.
#include "engine/checked_arithmetic.hpp"

#include <cmath>

namespace brelko {
namespace {

[[noreturn]] void fail(RunError error, FailurePlace place) { throw FatalError{error, place}; }

double checkedResult(double result, double left, double right, FailurePlace place)
{
    const bool overflowed = std::isinf(result) && std::isfinite(left) && std::isfinite(right);
    if (std::isnan(result) || overflowed) {
        fail(RunError::Overflow, place);
    }
    return result;
}

// The rules of checkedDivide in full, for a quotient that is not finite: rare, so kept out
// of the way of the formulas.
[[gnu::cold]] double nonFiniteQuotient(double numerator, double denominator, FailurePlace place)
{
    if (std::isnan(numerator) || std::isnan(denominator)) {
        fail(RunError::Overflow, place);
    }
    if (denominator == 0) {
        fail(numerator == 0 ? RunError::Overflow : RunError::DivisionByZero, place);
    }
    return checkedResult(numerator / denominator, numerator, denominator, place);
}

}  // namespace

double checkedAdd(double left, double right, FailurePlace place)
{
    return checkedResult(left + right, left, right, place);
}

double checkedSubtract(double left, double right, FailurePlace place)
{
    return checkedResult(left - right, left, right, place);
}

double checkedMultiply(double left, double right, FailurePlace place)
{
    return checkedResult(left * right, left, right, place);
}

// A NaN operand or a zero denominator never gives a finite quotient, so a finite one needs
// no test more; kept this small, the division is inlined into the formulas.
double checkedDivide(double numerator, double denominator, FailurePlace place)
{
    const double quotient = numerator / denominator;
    if (std::isfinite(quotient)) return quotient;
    return nonFiniteQuotient(numerator, denominator, place);
}

double checkedPower(double base, double exponent, FailurePlace place)
{
    if (std::isnan(base) || std::isnan(exponent)) {
        fail(RunError::Overflow, place);
    }
    if (base < 0 && std::trunc(exponent) != exponent) {
        fail(RunError::IllegalFunctionCall, place);
    }
    if (base == 0 && exponent < 0) {
        fail(RunError::DivisionByZero, place);
    }
    return checkedResult(std::pow(base, exponent), base, exponent, place);
}

bool checkedLessOrEqual(double left, double right, FailurePlace place)
{
    if (std::isnan(left) || std::isnan(right)) {
        fail(RunError::Overflow, place);
    }
    return left <= right;
}

float storeSingle(double value, FailurePlace place)
{
    // Half a unit in the last place above the largest single: from here on, rounding to
    // nearest gives infinity.
    constexpr double kSingleOverflowThreshold = 0x1.ffffffp127;
    if (std::isnan(value) || std::fabs(value) >= kSingleOverflowThreshold) {
        fail(RunError::Overflow, place);
    }
    const float single = static_cast<float>(value);
    return single == 0 ? 0.0f : single;
}

}  // namespace brelko
