// Reading the values of the batch options the way the interactive prompts read typed answers,
// with the refusals a command line needs: a value the prompt would take as 0 (empty, no
// digits), NaN or infinity, or a text the keyboard could not have typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brelko {

// A refused command line: the message names the option and says what is wrong with it.
struct UsageError {
    std::string message;
};

// The value as a message shows it: quoted, shortened to 40 bytes, with no byte that could
// upset a terminal.
std::string quotedValue(std::string_view text);
// Throws UsageError{"option: problem"}.
[[noreturn]] void refuseOption(std::string_view option, std::string_view problem);

// A single-precision number, rounded once from the decimal text as promptNumber does.
float readNumberOption(std::string_view option, std::string_view text);

// A 16-bit integer as promptInteger reads it: a fraction is rounded, a half to the even neighbour.
std::int16_t readIntegerOption(std::string_view option, std::string_view text);

// A text as the line editor could hold it: valid UTF-8, at most 255 characters, no control
// characters. Returned unchanged.
std::string readTextOption(std::string_view option, std::string_view text);

}  // namespace brelko
