// The arithmetic of the column formulas: each operation is evaluated in double precision from
// single-precision operands, and a result that the floating-point unit would trap on (division
// by zero, overflow, an invalid operation) ends the run as a FatalError at the given place.
#pragma once

#include "engine/run_error.hpp"

namespace brelko {

// A NaN result (a NaN operand, inf - inf, 0 × inf) and an infinity from finite operands are
// both reported as Overflow.
double checkedAdd(double left, double right, FailurePlace place);
double checkedSubtract(double left, double right, FailurePlace place);
double checkedMultiply(double left, double right, FailurePlace place);

// x ÷ 0 with x ≠ 0 (infinite x included) is DivisionByZero; 0 ÷ 0 and a NaN operand are Overflow.
double checkedDivide(double numerator, double denominator, FailurePlace place);

// A negative base with a non-integer exponent is IllegalFunctionCall; 0 to a negative power is
// DivisionByZero; a NaN operand or result is Overflow.
double checkedPower(double base, double exponent, FailurePlace place);

// left <= right; a comparison with a NaN is unordered, an invalid operation: Overflow.
bool checkedLessOrEqual(double left, double right, FailurePlace place);

// Rounds to single precision as a store does. A NaN, an infinity or a finite value that rounds
// beyond the single-precision range is Overflow; underflow gives 0 or a denormal silently.
// A zero is stored as +0, so no stored value carries a negative zero.
float storeSingle(double value, FailurePlace place);

}  // namespace brelko
