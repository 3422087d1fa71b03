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
    std::string text = shortestDecimal(value);
    const std::size_t exponentAt = text.find('e');
    if (exponentAt == std::string::npos) return text;
    // A float's exponent has one or two digits after its sign ("e+07", "e-05").
    int exponent = 0;
    for (std::size_t at = exponentAt + 2; at < text.size(); ++at) exponent = exponent * 10 + (text[at] - '0');
    if (text[exponentAt + 1] == '-') exponent = -exponent;
    text.erase(exponentAt);
    const std::size_t first = text.front() == '-' ? 1 : 0;
    const std::size_t pointAt = text.find('.');
    if (pointAt != std::string::npos) text.erase(pointAt, 1);
    // Where the point goes once the exponent has moved it, counted from the first digit.
    const int point = static_cast<int>((pointAt == std::string::npos ? text.size() : pointAt) - first) + exponent;
    const int digits = static_cast<int>(text.size() - first);
    if (point <= 0) {
        text.insert(first, "0." + std::string(static_cast<std::size_t>(-point), '0'));
    } else if (point >= digits) {
        text.append(static_cast<std::size_t>(point - digits), '0');
    } else {
        text.insert(first + static_cast<std::size_t>(point), 1, '.');
    }
    return text;
}

}  // namespace brelko
