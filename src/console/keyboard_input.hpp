// The six ways the dialogues read the keyboard: three prompts that repeat until the
// answer is readable, a whole-line reader, and a single key, with or without Alt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace brelko {

float promptNumber(Console& console, std::string_view prompt);
std::int16_t promptInteger(Console& console, std::string_view prompt);
std::string promptText(Console& console, std::string_view prompt);
std::string readLine(Console& console, std::string_view prompt, bool keepLine);
// The key's character as a one-character text: Enter is "\r", Esc "\x1b", Ctrl with a
// letter codes 1 to 26, a key without a character code 0.
std::string waitKey(Console& console);
// As waitKey, but keys pressed with Alt are passed over: Alt held by chance ends nothing.
void waitKeyWithoutAlt(Console& console);

}  // namespace brelko
