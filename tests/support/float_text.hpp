// What tests of the library's own float-to-text writers compare against: the C++ library's
// shortest round-trip text of a float, and the float's bits for a failure's message.
#pragma once

#include <string>

namespace brelko {

// std::to_chars of the value, shortest form.
std::string floatToChars(float value);

// "0x" and the eight hex digits of the value's bit pattern.
std::string floatBits(float value);

}  // namespace brelko
