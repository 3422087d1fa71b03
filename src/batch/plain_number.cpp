// The digits become an integer m and a power of ten p. When m is below 2^24 and |p| is at
// most 10, both are exact floats, and one multiplication or division rounds the exact value
// once, correctly: the same float as the answer reader's correctly rounded conversion.
#include "batch/plain_number.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace brelko {

namespace {

constexpr std::uint64_t kLargestExactMantissa = 1u << 24;
constexpr int kLargestExactPower = 10;
constexpr int kMostDigits = 18;  // an integer of 18 digits fits in 64 bits
constexpr std::array<float, kLargestExactPower + 1> kPowersOfTen{1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The bytes of a word that equal `byte`, each as its high bit (exactly: no carry between bytes).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t differ = word ^ (0x0101010101010101u * byte);
    return ~(((differ & kLows) + kLows) | differ) & ~kLows;
}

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

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;
constexpr std::uint64_t kZeros = kOnes * '0';

// The low `count` bytes of a word, for a count from 1 to 8.
std::uint64_t lowBytes(std::size_t count) { return count == 8 ? ~0ULL : (1ULL << (8 * count)) - 1; }

// The high bit of each byte that is not a digit, of the low `count` bytes.
std::uint64_t notDigits(std::uint64_t word, std::size_t count)
{
    const std::uint64_t lows = word & ~kHighs;  // seven bits a byte: the additions carry nowhere
    const std::uint64_t atLeastZero = (lows + kOnes * (0x80 - '0')) & kHighs;
    const std::uint64_t aboveNine = (lows + kOnes * (0x80 - '9' - 1)) & kHighs;
    return (~atLeastZero | aboveNine | (word & kHighs)) & kHighs & lowBytes(count);
}

// Eight digit characters, the first lowest, as their number: pairs, then fours, then all.
std::uint32_t eightDigitsValue(std::uint64_t characters)
{
    std::uint64_t value = characters - kZeros;
    value = value * 10 + (value >> 8);
    value = (((value & 0x000000FF000000FFu) * (100 + (1000000ULL << 32))) +
             (((value >> 16) & 0x000000FF000000FFu) * (1 + (10000ULL << 32)))) >>
            32;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

bool readPlainNumberInWord(std::string_view text, float& value)
{
    const std::size_t size = text.size();
    if (std::endian::native != std::endian::little || size == 0 || size > 8) return readPlainNumber(text, value);
    std::uint64_t word = 0;
    std::memcpy(&word, text.data(), sizeof word);
    word &= lowBytes(size);
    // The point, if any, taken out: the bytes after it move down one.
    std::size_t digits = size;
    int fractionDigits = 0;
    if (const std::uint64_t points = bytesEqual(word, '.') & kHighs) {
        const auto point = static_cast<std::size_t>(std::countr_zero(points)) / 8;
        const std::uint64_t before = point == 0 ? 0 : lowBytes(point);
        word = (word & before) | ((word >> 8) & ~before);
        --digits;
        fractionDigits = static_cast<int>(size - 1 - point);
    }
    // A sign, a second point or any other byte, and a lone point, go the long way.
    if (digits == 0 || notDigits(word, digits) != 0) return readPlainNumber(text, value);
    // Zeros in front make eight digits.
    const std::uint64_t eight = (word << (8 * (8 - digits))) | (digits == 8 ? 0 : kZeros >> (8 * digits));
    const std::uint32_t mantissa = eightDigitsValue(eight);
    if (mantissa > kLargestExactMantissa) return readPlainNumber(text, value);
    const auto exact = static_cast<float>(mantissa);
    value = fractionDigits == 0 ? exact : exact / kPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    return true;
}

}  // namespace brelko
