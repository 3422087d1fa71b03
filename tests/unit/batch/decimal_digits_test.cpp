// The C library's shortest decimal of a float (the web build's, where the C++ library has no
// floating-point to_chars) against std::to_chars, character for character: at every power of
// two and its neighbours, where the gap below is half the gap above, and at a spread of
// random bit patterns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "batch/decimal_digits.hpp"
#include "support/float_text.hpp"

namespace brelko {
namespace {

std::string decimalDigits(float value)
{
    std::string out;
    appendDecimalDigits(out, value);
    return out;
}

void expectSameText(float value)
{
    EXPECT_EQ(decimalDigits(value), floatToChars(value)) << floatBits(value);
}

TEST(DecimalDigits, PowersOfTwoAndTheirNeighbours)
{
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (const float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY)}) {
            expectSameText(value);
            expectSameText(-value);
        }
    }
}

TEST(DecimalDigits, RandomBitPatterns)
{
    std::mt19937 random(42);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isnan(value)) continue;
        expectSameText(value);
    }
}

TEST(DecimalDigits, ValuesOfAColumnCheck)
{
    for (const float value : {0.0f, -0.0f, 1.0f, 3.7f, 29000.0f, 29000000.0f, 2.9e7f, 35998.87f, 0.0625f, 1e-5f,
                              123456789.0f, 0.1f, 1.816f, 120.0f / 3.7f, INFINITY, -INFINITY})
        expectSameText(value);
}

}  // namespace
}  // namespace brelko
