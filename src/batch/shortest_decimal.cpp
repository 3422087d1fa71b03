// Shortest round-trip decimals through std::to_chars, which picks the fewest digits that
// convert back to the same float; where the C++ library has no floating-point to_chars, the
// same text from the C library's conversions.
#include "batch/shortest_decimal.hpp"

#include <array>
#include <charconv>

#include "batch/decimal_digits.hpp"

namespace brelko {

void appendShortestDecimal(std::string& out, float value)
{
#if defined(__cpp_lib_to_chars)
    std::array<char, 32> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
#else
    appendDecimalDigits(out, value);
#endif
}

std::string shortestDecimal(float value)
{
    std::string out;
    appendShortestDecimal(out, value);
    return out;
}

}  // namespace brelko
