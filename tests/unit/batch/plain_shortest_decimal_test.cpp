// The quick integer conversion of a float to its shortest decimal against std::to_chars,
// character for character, wherever it answers: through every binary exponent (each needs
// its own power of ten), at the ends of each significand range and at random ones; and where
// it must leave the value to the general conversion.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "batch/plain_shortest_decimal.hpp"
#include "batch/shortest_decimal.hpp"
#include "support/float_text.hpp"

namespace brelko {
namespace {

// The quick conversion's text, or "(declined)".
std::string plainShortest(float value)
{
    std::array<char, kPlainShortestDecimalRoom> text;
    char* end = writePlainShortestDecimal(text.data(), value);
    return end ? std::string(text.data(), end) : "(declined)";
}

// Where the quick conversion answers, it is std::to_chars's text; shortestDecimal always is.
void expectSameText(float value, int& answered)
{
    const std::string expected = floatToChars(value);
    const std::string plain = plainShortest(value);
    if (plain != "(declined)") {
        ++answered;
        EXPECT_EQ(plain, expected) << floatBits(value);
    }
    EXPECT_EQ(shortestDecimal(value), expected) << floatBits(value);
}

TEST(PlainShortestDecimal, EveryBinaryExponentAtTheEndsAndInBetween)
{
    std::mt19937 random(2024);
    int answered = 0;
    for (std::uint32_t exponent = 0; exponent <= 255; ++exponent) {
        std::array<std::uint32_t, 8> significands{0, 1, 2, 3, 0x7FFFFF, 0x7FFFFE, 0x400000, 0x3FFFFF};
        for (int i = 0; i < 400; ++i) {
            significands[static_cast<std::size_t>(i % 8)] = static_cast<std::uint32_t>(random()) & 0x7FFFFF;
            for (const std::uint32_t significand : significands) {
                const float value = std::bit_cast<float>(exponent << 23 | significand);
                if (std::isnan(value)) continue;
                expectSameText(value, answered);
                expectSameText(-value, answered);
            }
        }
    }
    // Plain notation wins from about 0.0001 to 2^24: 41 of the 254 normal exponents.
    EXPECT_GT(answered, 41 * 400 * 8);
}

TEST(PlainShortestDecimal, ValuesOfAColumnCheck)
{
    struct Case {
        float value;
        const char* text;  // nullptr: left to the general conversion
    };
    const Case cases[] = {
        {45.405403f, "45.405403"}, {1.8162476f, "1.8162476"}, {25.050592f, "25.050592"}, {0.776f, "0.776"},
        {60.0f, "60"},             {29000.0f, "29000"},       {16777215.0f, "16777215"}, {0.001f, "0.001"},
        {0.00012f, "0.00012"},     {-12.5f, "-12.5"},         {3.7f, "3.7"},             {1e5f, nullptr},
        {16777216.0f, nullptr},    {1e-4f, nullptr},          {0.0f, nullptr},           {-0.0f, nullptr},
        {1e-40f, nullptr},         {INFINITY, nullptr},       {NAN, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainShortest(c.value), c.text ? c.text : "(declined)") << floatBits(c.value);
        if (!std::isnan(c.value)) {
            EXPECT_EQ(shortestDecimal(c.value), floatToChars(c.value)) << floatBits(c.value);
        }
    }
}

}  // namespace
}  // namespace brelko
