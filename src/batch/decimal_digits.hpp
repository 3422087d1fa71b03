// The shortest decimal of a float found with the C library alone (printf's correctly rounded
// digits, strtof to read them back), for a C++ library without the floating-point
// std::to_chars. It writes what std::to_chars writes for a float, character for character.
#pragma once

#include <string>

namespace brelko {

// The fewest significant digits that read back to the value (the nearest such decimal when
// two do), in plain or exponent notation, whichever is shorter, plain on a tie.
void appendDecimalDigits(std::string& out, float value);

}  // namespace brelko
