// Shortest round-trip decimals through std::to_chars, which picks the fewest digits that
// convert back to the same float.
#include "batch/shortest_decimal.hpp"

#include <array>
#include <charconv>

namespace brelko {

void appendShortestDecimal(std::string& out, float value)
{
    std::array<char, 32> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

std::string shortestDecimal(float value)
{
    std::string out;
    appendShortestDecimal(out, value);
    return out;
}

}  // namespace brelko
