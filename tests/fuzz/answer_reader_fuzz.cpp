// Any typed line through the three answer readers: each gives a value or a refusal, the number
// and integer readers agree where their grammars meet, a plain number is the C library's
// correctly rounded single, and a text is the line's text as the reading rules cut it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/answer_reader.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace brelko;
using fuzzing::require;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmedOfBlanks(std::string_view line)
{
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool sameFloat(float a, float b)
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The line as strtof reads it: blanks and a single-precision type character dropped, a D
// exponent written as E. Lines holding a NUL are left out, as strtof stops at one.
void checkAgainstStrtof(std::string_view line, const NumberAnswer& number)
{
    std::string_view body = trimmedOfBlanks(line);
    if (body.find('\0') != std::string_view::npos) return;
    if (!body.empty() && (body.back() == '%' || body.back() == '&')) return;
    if (!body.empty() && (body.back() == '!' || body.back() == '#')) body.remove_suffix(1);
    std::string text(trimmedOfBlanks(body));
    for (char& c : text)
        if (c == 'd' || c == 'D') c = 'e';
    const float expected = std::strtof(text.c_str(), nullptr);
    if (number.fault == AnswerFault::None) {
        require(sameFloat(number.value, expected == 0 ? 0.0f : expected), "a number is strtof's single");
    } else if (number.fault == AnswerFault::Overflow) {
        require(std::isinf(expected), "a number's Overflow is beyond the single range");
    }
}

void checkNumbers(std::string_view line)
{
    const NumberAnswer number = readNumberAnswer(line);
    const IntegerAnswer integer = readIntegerAnswer(line);
    require(number.fault == AnswerFault::None || number.value == 0, "a refused number has value 0");
    require(integer.fault == AnswerFault::None || integer.value == 0, "a refused integer has value 0");
    require(std::isfinite(number.value), "a number is finite");
    require(!std::signbit(number.value) || number.value != 0, "a zero number is +0");
    require((number.fault == AnswerFault::Unreadable) == (integer.fault == AnswerFault::Unreadable),
            "both readers read the same grammar");
    require((number.fault == AnswerFault::TypeMismatch) == (integer.fault == AnswerFault::TypeMismatch),
            "both readers refuse a fraction with an integer type character");
    if (integer.fault == AnswerFault::None) {
        require(number.fault == AnswerFault::None, "an integer in range is a number in range");
        // Below 32768 a single is within 2^-9 of the typed value, which is within 0.5 of its rounding.
        require(std::fabs(static_cast<double>(number.value) - integer.value) <= 0.5 + 1.0 / 512,
                "the integer is the number rounded");
    }
    if (number.fault != AnswerFault::Unreadable) checkAgainstStrtof(line, number);
}

// The text as the rules cut it, written out plainly: blanks skipped; a quoted text to the
// next quote, only blanks after it; otherwise up to a comma (which is refused), trailing spaces dropped.
void checkText(std::string_view line)
{
    const TextAnswer answer = readTextAnswer(line);
    require(answer.fault == AnswerFault::None || answer.fault == AnswerFault::Unreadable,
            "a text is read or refused without a message");
    require(answer.fault == AnswerFault::None || answer.value.empty(), "a refused text is empty");
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    std::string_view rest = line.substr(start);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        const std::size_t closing = rest.find('"');
        const std::string_view quoted = rest.substr(0, closing);
        const std::string_view after = closing == std::string_view::npos ? "" : rest.substr(closing + 1);
        const bool onlyBlanksAfter = trimmedOfBlanks(after).empty();
        require((answer.fault == AnswerFault::None) == onlyBlanksAfter, "a quoted text takes only blanks after it");
        if (onlyBlanksAfter) require(answer.value == quoted, "a quoted text is what stands between the quotes");
        return;
    }
    if (rest.find(',') != std::string_view::npos) {
        require(answer.fault == AnswerFault::Unreadable, "a comma outside quotes is refused");
        return;
    }
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    require(answer.fault == AnswerFault::None && answer.value == rest, "a plain text is the line without its blanks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    checkNumbers(line);
    checkText(line);
    return 0;
}
