// Reading one typed answer line as a number, a 16-bit integer or a text. Pure functions:
// the prompts decide what to write for a fault and ask again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brelko {

// Overflow and TypeMismatch are shown to the user; Unreadable only asks again.
enum class AnswerFault { None, Unreadable, Overflow, TypeMismatch };

struct NumberAnswer {
    AnswerFault fault = AnswerFault::None;
    float value = 0;
};

struct IntegerAnswer {
    AnswerFault fault = AnswerFault::None;
    std::int16_t value = 0;
};

struct TextAnswer {
    AnswerFault fault = AnswerFault::None;
    std::string value;
};

// A number: blanks, an optional sign, digits with an optional point, an optional exponent
// (E or D in either case, an optional sign, digits), an optional type character "!", "#",
// "%" or "&", blanks. Blanks are spaces and tabs. Further choices:
// - no digits at all reads as 0: "", "+", "-", ".", "-.", "%" all give 0;
// - an exponent letter with no digits after it means exponent 0: "1e" and "1e+" give 1;
// - an exponent letter with no digits before it is not part of a number: "E5" is unreadable;
// - blanks inside a number, hexadecimal or octal prefixes are unreadable;
// - "%" and "&" ask for an exact integer: a fraction is TypeMismatch ("1.0%" and "1E3%" are
//   integers), a value outside -32768..32767 for "%" or outside the 32-bit range for "&" is
//   Overflow;
// - a zero result, a negative zero included, is +0.
// On any fault the value is 0.

// Rounded once, correctly, to single precision. A magnitude that rounds beyond the largest
// single-precision value is Overflow; a tiny one becomes a denormal or 0 without a fault.
NumberAnswer readNumberAnswer(std::string_view line);

// Rounded to the nearest integer, a half to the even neighbour, from the number exactly as
// typed (not from its single-precision value). Outside -32768..32767 is Overflow.
IntegerAnswer readIntegerAnswer(std::string_view line);

// Leading blanks skipped; a double quote starts a text that runs to the next double quote
// or the end of the line; otherwise the text runs to the first comma or the end of the line,
// its trailing spaces dropped. Anything but blanks after it (a comma, characters after the
// closing quote) is Unreadable, with an empty value.
TextAnswer readTextAnswer(std::string_view line);

}  // namespace brelko
