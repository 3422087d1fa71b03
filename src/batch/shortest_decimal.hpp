// Numbers in the batch tool's machine-readable output and messages: the shortest decimal that
// reads back to the same single-precision value.
#pragma once

#include <cstddef>
#include <string>

namespace brelko {

// Plain or exponent notation, whichever is shorter ("35998.87", "2.9e+07"); zero is "0".
std::string shortestDecimal(float value);
// The same digits added to the end of `out`, without a string of their own.
void appendShortestDecimal(std::string& out, float value);

// The most characters writeShortestDecimal writes.
inline constexpr std::size_t kShortestDecimalRoom = 32;
// The same digits written at `text`, which has room for kShortestDecimalRoom characters;
// returns their end.
char* writeShortestDecimal(char* text, float value);

// The same digits always in plain notation ("200000", "29000000", "0.000015"), for a text that
// people read, such as a curve's caption, where "2e+05" would puzzle.
std::string shortestDecimalWithoutExponent(float value);

}  // namespace brelko
