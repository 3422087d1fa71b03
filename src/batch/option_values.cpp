// The option readers: the answer readers of the prompts decide the value, these add the
// refusals that a prompt does not make and write the message for each.
#include "batch/option_values.hpp"

#include <algorithm>
#include <cctype>

#include "console/answer_reader.hpp"
#include "console/line_editor.hpp"
#include "console/utf8.hpp"

namespace brelko {

namespace {

// Turns the text of one option into a float, a 16-bit integer or a checked string, or throws
// UsageError. Both number readers take the same path: the prompt's reader converts, refuseFault
// turns its fault into a message, and requireDigits then catches texts without a digit that were
// accepted as 0. Nothing is kept between calls.
constexpr std::size_t kQuotedLength = 40;

// A prompt reads an answer without digits as 0; on a command line it is a mistake.
void requireDigits(std::string_view option, std::string_view text)
{
    // True for a text of no characters as well as for one of blanks. It has to come before the
    // digit test, which would also hold for both and call them "not a number".
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }))
        refuseOption(option, "the value is empty");
    if (std::none_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        refuseOption(option, quotedValue(text) + " is not a number");
}

bool spellsNonFinite(std::string_view text)
{
    // Blanks are dropped wherever they stand and one sign is removed, so " -INF" is compared as
    // "inf".
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t') continue;
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.erase(0, 1);
    return word == "nan" || word == "inf" || word == "infinity";
}

void refuseFault(std::string_view option, std::string_view text, AnswerFault fault, std::string_view overflow)
{
    // No case falls into the next, because refuseOption always throws.
    switch (fault) {
    case AnswerFault::None: return;
    case AnswerFault::Overflow: refuseOption(option, quotedValue(text) + " is " + std::string(overflow));
    case AnswerFault::TypeMismatch: refuseOption(option, quotedValue(text) + " is not a whole number");
    case AnswerFault::Unreadable:
        if (spellsNonFinite(text)) refuseOption(option, quotedValue(text) + " is not a finite number");
        refuseOption(option, quotedValue(text) + " is not a number");
    }
}

}  // namespace

std::string quotedValue(std::string_view text)
{
    std::string shown;
    // Each control byte becomes one '?', while bytes from 0x80 up pass, so that UTF-8 letters stay
    // readable.
    for (const char c : text.substr(0, kQuotedLength)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += (byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
    if (text.size() > kQuotedLength) shown += "...";
    return "\"" + shown + "\"";
}

void refuseOption(std::string_view option, std::string_view problem)
{
    throw UsageError{std::string(option) + ": " + std::string(problem)};
}

float readNumberOption(std::string_view option, std::string_view text)
{
    const NumberAnswer answer = readNumberAnswer(text);
    // The fault goes first: requireDigits would call "nan" merely "not a number".
    refuseFault(option, text, answer.fault, "beyond the single-precision range");
    requireDigits(option, text);
    return answer.value;
}

std::int16_t readIntegerOption(std::string_view option, std::string_view text)
{
    const IntegerAnswer answer = readIntegerAnswer(text);
    refuseFault(option, text, answer.fault, "outside -32768 to 32767");
    requireDigits(option, text);
    return answer.value;
}

std::string readTextOption(std::string_view option, std::string_view text)
{
    const std::u32string characters = decodeUtf8(text);
    // Checked before the other two, which go by the decoded characters.
    if (encodeUtf8(characters) != text) refuseOption(option, "the text is not valid UTF-8");
    if (std::any_of(characters.begin(), characters.end(), isControlCharacter))
        refuseOption(option, "the text holds a control character");
    // Counts code points, not bytes: a two-byte letter counts once.
    if (characters.size() > LineEditor::kMaxLength)
        refuseOption(option, "the text is longer than " + std::to_string(LineEditor::kMaxLength) + " characters");
    return std::string(text);
}

}  // namespace brelko
