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

}  // namespace

std::optional<float> readPlainNumber(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > kMostDigits) return std::nullopt;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // A zero is +0 whatever its sign, as the answer reader gives it.
    if (mantissa == 0) return 0.0f;
    int power = -fractionDigits;
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++power;
    }
    if (mantissa > kLargestExactMantissa || power > kLargestExactPower || power < -kLargestExactPower)
        return std::nullopt;
    const float exact = static_cast<float>(mantissa);
    const float value = power >= 0 ? exact * kPowersOfTen[static_cast<std::size_t>(power)]
                                   : exact / kPowersOfTen[static_cast<std::size_t>(-power)];
    return negative ? -value : value;
}

}  // namespace brelko
