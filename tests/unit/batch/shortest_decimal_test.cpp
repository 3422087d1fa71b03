// The shortest decimal in plain notation, for captions people read: the same digits as the
// shortest decimal with the exponent worked into them, so that the text reads back to the
// same float, from tiny fractions to the largest float.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "batch/shortest_decimal.hpp"
#include "support/float_text.hpp"

namespace brelko {
namespace {

TEST(ShortestDecimalWithoutExponent, TheExponentIsWorkedIntoTheDigits)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {200000.0f, "200000"},   {29000000.0f, "29000000"}, {2.9e7f, "29000000"},   {1.5e-5f, "0.000015"},
        {1e-4f, "0.0001"},       {1.25e-7f, "0.000000125"}, {-2.5e6f, "-2500000"},  {29000.0f, "29000"},
        {126.09918f, "126.09918"}, {0.776f, "0.776"},       {0.0f, "0"},            {1.2345678e8f, "123456784"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortestDecimalWithoutExponent(c.value), c.text) << floatBits(c.value);
}

TEST(ShortestDecimalWithoutExponent, ReadsBackToTheSameFloatAtEveryExponent)
{
    std::mt19937 random(7);
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (int i = 0; i < 40; ++i) {
            const float value = std::bit_cast<float>(exponent << 23 | (static_cast<std::uint32_t>(random()) & 0x7FFFFF));
            const std::string text = shortestDecimalWithoutExponent(value);
            ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
            EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        }
    }
}

}  // namespace
}  // namespace brelko
