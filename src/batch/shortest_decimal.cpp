// Shortest round-trip decimals: the values a column check writes by the quick integer
// conversion; the others through std::to_chars, which picks the fewest digits that convert
// back to the same float, or, where the C++ library has no floating-point to_chars, the same
// text from the C library's conversions.
#include "batch/shortest_decimal.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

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

std::string shortestDecimalWithoutExponent(float value)
{
    const std::string shortest = shortestDecimal(value);
    const std::size_t exponentAt = shortest.find('e');
    if (exponentAt == std::string::npos) return shortest;
    const bool negative = shortest.front() == '-';
    const std::string mantissa = shortest.substr(negative ? 1 : 0, exponentAt - (negative ? 1 : 0));
    const std::size_t pointAt = mantissa.find('.');
    std::string digits = mantissa;
    if (pointAt != std::string::npos) digits.erase(pointAt, 1);
    // Where the point goes once the exponent has moved it, counted in digits from the left.
    const long point = static_cast<long>(pointAt == std::string::npos ? mantissa.size() : pointAt) +
                       std::stol(shortest.substr(exponentAt + 1));
    std::string plain = negative ? "-" : "";
    if (point <= 0) {
        plain += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        plain += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        plain += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    return plain;
}

}  // namespace brelko
