// The value c × 2^q lies in the interval of the reals that read back to it, which reaches half
// the gap to each neighbour (the bounds included when c is even). With 10^k the largest power
// of ten not above that gap, the interval holds one or two multiples of 10^k and at most one
// of 10^(k+1): that one when there is one, else the nearer of the two that are in, is the
// shortest decimal. The interval's ends and the value, times 4 × 10^-k, are found with one
// 64 × 64-bit product each, rounded to odd so that comparing them with whole numbers is exact.
#include "batch/plain_shortest_decimal.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace brelko {

namespace {

__extension__ using Product = unsigned __int128;

constexpr int kSignificandBits = 23;
constexpr std::uint32_t kHiddenBit = 1u << kSignificandBits;
constexpr int kExponentBias = 150;  // a normal float is (2^23 + fraction) × 2^(exponent - 150)
constexpr int kLargestBiasedExponent = 255;
constexpr int kLeastPowerOfTen = -31;
constexpr int kMostDigits = 9;

// 10^e for e from -31 to 45 as g × 2^-r with 2^62 <= g < 2^63, one above the truncated value,
// so that it is never below 10^e.
constexpr std::array<std::uint64_t, 77> kPowersOfTen{
    0x40E7599625A1FE7B, 0x51212FFBAF0A7E19, 0x65697BFA9ACD1DA0, 0x7EC3DAF941806507, 0x4F3A68DBC8F03F25,
    0x63090312BB2C4EEE, 0x7BCB43D769F762A9, 0x4D5F0A66A23A9DAA, 0x60B6CD004AC94514, 0x78E480405D7B9659,
    0x4B8ED0283A6D3DF8, 0x5E72843249088D76, 0x760F253EDB4AB0D3, 0x49C97747490EAE84, 0x5C3BD5191B525A25,
    0x734ACA5F6226F0AE, 0x480EBE7B9D58566D, 0x5A126E1A84AE6C08, 0x709709A125DA070A, 0x465E6604B7A84466,
    0x57F5FF85E5925580, 0x6DF37F675EF6EAE0, 0x44B82FA09B5A52CC, 0x55E63B88C230E77F, 0x6B5FCA6AF2BD215F,
    0x431BDE82D7B634DB, 0x53E2D6238DA3C212, 0x68DB8BAC710CB296, 0x4189374BC6A7EF9E, 0x51EB851EB851EB86,
    0x6666666666666667, 0x4000000000000001, 0x5000000000000001, 0x6400000000000001, 0x7D00000000000001,
    0x4E20000000000001, 0x61A8000000000001, 0x7A12000000000001, 0x4C4B400000000001, 0x5F5E100000000001,
    0x7735940000000001, 0x4A817C8000000001, 0x5D21DBA000000001, 0x746A528800000001, 0x48C2739500000001,
    0x5AF3107A40000001, 0x71AFD498D0000001, 0x470DE4DF82000001, 0x58D15E1762800001, 0x6F05B59D3B200001,
    0x4563918244F40001, 0x56BC75E2D6310001, 0x6C6B935B8BBD4001, 0x43C33C1937564801, 0x54B40B1F852BDA01,
    0x69E10DE76676D081, 0x422CA8B0A00A4251, 0x52B7D2DCC80CD2E5, 0x6765C793FA10079E, 0x409F9CBC7C4A04C3,
    0x50C783EB9B5C85F3, 0x64F964E68233A770, 0x7E37BE2022C0914C, 0x4EE2D6D415B85ACF, 0x629B8C891B267183,
    0x7B426FAB61F00DE4, 0x4D0985CB1D3608AF, 0x604BE73DE4838ADA, 0x785EE10D5DA46D91, 0x4B3B4CA85A86C47B,
    0x5E0A1FD271287599, 0x758CA7C70D7292FF, 0x4977E8DC68679BE0, 0x5BD5E313828182D7, 0x72CB5BD86321E38D,
    0x47BF19673DF52E38, 0x59AEDFC10D7279C6};

// floor(q log10 2), floor(log10(3/4 × 2^q)) and floor(e log2 10) over the floats' range.
int floorLog10OfPowerOfTwo(int q) { return (q * 315653) >> 20; }
int floorLog10OfThreeQuartersPowerOfTwo(int q) { return (q * 631305 - 261663) >> 21; }
int floorLog2OfPowerOfTen(int e) { return (e * 1741647) >> 19; }

// The high word of g × scaled, over 2^31, rounded to odd: its low bit tells whether anything
// was cut off, which the comparisons with multiples of 2 then take exactly.
std::uint32_t roundedToOdd(std::uint64_t g, std::uint64_t scaled)
{
    const auto high = static_cast<std::uint64_t>((static_cast<Product>(g) * scaled) >> 64);
    return static_cast<std::uint32_t>(high >> 31) | static_cast<std::uint32_t>((high & 0xFFFFFFFFu) != 0);
}

// digits × 10^exponent
struct Decimal {
    std::uint32_t digits;
    int exponent;
};

Decimal shortestOfNormal(std::uint32_t c, int q, bool narrowBelow)
{
    const std::uint32_t open = c & 1;  // an odd c leaves the bounds out
    const std::uint64_t cb = static_cast<std::uint64_t>(c) << 2;
    const std::uint64_t cbr = cb + 2;
    // At a power of two the gap below is half the gap above.
    const std::uint64_t cbl = narrowBelow ? cb - 1 : cb - 2;
    const int k = narrowBelow ? floorLog10OfThreeQuartersPowerOfTwo(q) : floorLog10OfPowerOfTwo(q);
    const int h = q + floorLog2OfPowerOfTen(-k) + 33;
    const std::uint64_t g = kPowersOfTen[static_cast<std::size_t>(-k - kLeastPowerOfTen)];
    const std::uint32_t vb = roundedToOdd(g, cb << h);
    const std::uint32_t vbl = roundedToOdd(g, cbl << h);
    const std::uint32_t vbr = roundedToOdd(g, cbr << h);
    const std::uint32_t s = vb >> 2;
    const std::uint32_t sp10 = s / 10 * 10;
    const std::uint32_t tp10 = sp10 + 10;
    // Chosen without branches: which way each test goes is as good as random.
    const bool lowerTenIn = vbl + open <= sp10 << 2;
    const bool upperTenIn = (tp10 << 2) + open <= vbr;
    const std::uint32_t t = s + 1;
    const bool lowerIn = vbl + open <= s << 2;
    const bool upperIn = (t << 2) + open <= vbr;
    const std::uint32_t middle = (s + t) << 1;
    const bool lowerIsNearer = (vb < middle) | ((vb == middle) & ((s & 1) == 0));  // a tie to the even one
    const std::uint32_t ten = tp10 - 10 * static_cast<std::uint32_t>(lowerTenIn);
    const std::uint32_t nearest = t - static_cast<std::uint32_t>(lowerIn & (!upperIn | lowerIsNearer));
    return {lowerTenIn != upperTenIn ? ten : nearest, k};
}

Decimal withoutTrailingZeros(Decimal decimal)
{
    while (decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

// The eight decimal digits of n < 10^8 as the characters of a little-endian word, the first
// digit lowest: the halves, quarters and digits are split in parallel lanes of one word.
std::uint64_t eightDigits(std::uint32_t n)
{
    const std::uint64_t halves = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t quarters = ((halves - 100 * hundreds) << 16) + hundreds;
    std::uint64_t digits = ((quarters * 103) >> 10) & 0x000F000F000F000Fu;
    digits += (quarters - 10 * digits) << 8;
    return digits + 0x3030303030303030u;
}

// The characters of digits < 10^9 without leading zeros, the first lowest, zero bytes after.
Product significantDigits(std::uint32_t digits, int count)
{
    const auto first = static_cast<unsigned char>('0' + digits / 100000000);
    const Product nine = static_cast<Product>(eightDigits(digits % 100000000)) << 8 | first;
    return nine >> (8 * (kMostDigits - count));
}

// From the count of bits: 1233 / 4096 is just above log10 2.
int digitCount(std::uint32_t digits)
{
    static constexpr std::array<std::uint32_t, kMostDigits + 1> kPowers{
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    const int estimate = (std::bit_width(digits) * 1233) >> 12;
    return estimate + 1 - (digits < kPowers[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// Plain notation is chosen when it is no longer than the exponent notation, "d.ddde-XX".
bool plainIsShorter(int exponent, int count)
{
    const int exponentLength = count + (count > 1 ? 1 : 0) + 4;
    const int leading = exponent + count - 1;  // the power of ten of the first digit
    int plainLength = 0;
    if (exponent >= 0)
        plainLength = count + exponent;
    else if (leading >= 0)
        plainLength = count + 1;
    else
        plainLength = count + 1 - leading;
    return plainLength <= exponentLength;
}

void store(char* at, Product characters) { std::memcpy(at, &characters, sizeof characters); }

// The digits with the point `whole` digits from their start (before them when not positive),
// each piece stored whole and the next one over the tail of the one before.
char* writePlain(char* text, Product digits, int count, int whole)
{
    if (whole <= 0) {
        std::memcpy(text, "0.000000", 8);
        store(text + 2 - whole, digits);
        return text + 2 - whole + count;
    }
    if (whole >= count) {
        const Product zeros = ~static_cast<Product>(0) / 0xFF * '0';
        store(text, digits | zeros << (8 * count));
        return text + whole;
    }
    store(text, digits);
    text[whole] = '.';
    store(text + whole + 1, digits >> (8 * whole));
    return text + count + 1;
}

}  // namespace

char* writePlainShortestDecimal(char* text, float value)
{
    // The digits are put together as the characters of a little-endian word.
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biasedExponent = static_cast<int>((bits >> kSignificandBits) & 0xFFu);
    const std::uint32_t fraction = bits & (kHiddenBit - 1);
    if (biasedExponent == 0 || biasedExponent == kLargestBiasedExponent) return nullptr;
    const std::uint32_t c = kHiddenBit | fraction;
    const int q = biasedExponent - kExponentBias;
    Decimal decimal{};
    if (q <= 0 && q > -(kSignificandBits + 1) && (c & ((1u << -q) - 1)) == 0) {
        decimal = {c >> -q, 0};  // a whole number below 2^24 is its own shortest decimal
    } else if (q > 0) {
        return nullptr;
    } else {
        decimal = shortestOfNormal(c, q, fraction == 0 && biasedExponent > 1);
    }
    decimal = withoutTrailingZeros(decimal);
    const int count = digitCount(decimal.digits);
    if (!plainIsShorter(decimal.exponent, count)) return nullptr;
    if (bits >> 31) *text++ = '-';
    return writePlain(text, significantDigits(decimal.digits, count), count, decimal.exponent + count);
}

}  // namespace brelko
