// The digits become an integer m and a power of ten p. When m is below 2^24 and |p| is at
// most 10, both are exact floats, and one multiplication or division rounds the exact value
// once, correctly: the same float as the answer reader's correctly rounded conversion.
#include "batch/plain_number.hpp"

#include <array>
#include <cstdint>

namespace brelko {

namespace {

constexpr std::uint64_t kLargestExactMantissa = 1u << 24;
constexpr int kLargestExactPower = 10;
constexpr int kMostDigits = 18;  // an integer of 18 digits fits in 64 bits
constexpr std::array<float, kLargestExactPower + 1> kPowersOfTen{1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from `at` on into `mantissa` (wrapping around past 19 digits, which the count
// then refuses); returns where they end.
const char* readDigits(const char* at, const char* end, std::uint64_t& mantissa)
{
    for (; at != end && isDigit(*at); ++at) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
    return at;
}

}  // namespace

bool readPlainNumber(std::string_view text, float& value)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    const char* const digitsStart = at;
    std::uint64_t mantissa = 0;
    at = readDigits(at, end, mantissa);
    int fractionDigits = 0;
    bool point = false;
    if (at != end && *at == '.') {
        point = true;
        const char* const fractionStart = at + 1;
        at = readDigits(fractionStart, end, mantissa);
        fractionDigits = static_cast<int>(at - fractionStart);
    }
    const auto digits = end - digitsStart - (point ? 1 : 0);
    if (at != end || digits == 0 || digits > kMostDigits) return false;
    // A zero is +0 whatever its sign, as the answer reader gives it.
    if (mantissa == 0) {
        value = 0.0f;
        return true;
    }
    int power = -fractionDigits;
    // Trailing zeros matter only where the digits are beyond the quick reading without them.
    if (mantissa > kLargestExactMantissa || power < -kLargestExactPower) {
        while (mantissa % 10 == 0) {
            mantissa /= 10;
            ++power;
        }
    }
    if (mantissa > kLargestExactMantissa || power > kLargestExactPower || power < -kLargestExactPower) return false;
    const float exact = static_cast<float>(mantissa);
    const float magnitude = power >= 0 ? exact * kPowersOfTen[static_cast<std::size_t>(power)]
                                       : exact / kPowersOfTen[static_cast<std::size_t>(-power)];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace brelko
