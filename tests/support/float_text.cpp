/*
 * Turns a float into its shortest decimal text or its bit pattern in hex: 1.0f gives "1" and
 * "0x3f800000".
 */
#include "support/float_text.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace brelko {

std::string floatToChars(float value)
{
    std::array<char, 64> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

std::string floatBits(float value)
{
    std::array<char, 16> text;
    std::snprintf(text.data(), text.size(), "0x%08x", std::bit_cast<std::uint32_t>(value));
    return text.data();
}

}  // namespace brelko
