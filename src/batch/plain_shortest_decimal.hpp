// The shortest decimal of a float in plain notation, found with integer arithmetic alone: the
// quick way for the values a column check writes (from about 0.001 to 16,777,216), where the
// plain notation is the shorter one. It gives std::to_chars's characters, or declines.
#pragma once

#include <cstddef>

namespace brelko {

// Room that writePlainShortestDecimal may fill: a sign, "0.0000" and nine digits, and the
// bytes past them that its 16-byte stores overwrite.
inline constexpr std::size_t kPlainShortestDecimalRoom = 32;

// Writes the value at `text` and returns the end, or returns nullptr, having written nothing
// that counts, when another notation or the general conversion is needed: zero, subnormal,
// infinite and NaN values, exponent notation, and whole numbers of 2^24 and above (their
// plain digits are the exact value, not the shortest).
char* writePlainShortestDecimal(char* text, float value);

}  // namespace brelko
