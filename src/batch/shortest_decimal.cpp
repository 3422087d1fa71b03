// Shortest round-trip decimals: the values a column check writes by the quick integer
// conversion; the others through std::to_chars, which picks the fewest digits that convert
// back to the same float, or, where the C++ library has no floating-point to_chars, the same
// text from the C library's conversions.
#include "batch/shortest_decimal.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "batch/decimal_digits.hpp"
#include "batch/plain_shortest_decimal.hpp"

namespace brelko {

static_assert(kShortestDecimalRoom >= kPlainShortestDecimalRoom);

char* writeShortestDecimal(char* text, float value)
{
    if (char* end = writePlainShortestDecimal(text, value)) return end;
#if defined(__cpp_lib_to_chars)
    return std::to_chars(text, text + kShortestDecimalRoom, value).ptr;
#else
    std::string digits;
    appendDecimalDigits(digits, value);
    return std::copy(digits.begin(), digits.end(), text);
#endif
}

void appendShortestDecimal(std::string& out, float value)
{
    std::array<char, kShortestDecimalRoom> digits;
    out.append(digits.data(), static_cast<std::size_t>(writeShortestDecimal(digits.data(), value) - digits.data()));
}

std::string shortestDecimal(float value)
{
    std::string out;
    appendShortestDecimal(out, value);
    return out;
}

}  // namespace brelko
