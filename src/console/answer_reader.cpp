// Reading typed answers: a number is first scanned into its exact decimal digits and
// decimal point position, so that single-precision rounding and integer rounding each
// happen once, from the number as typed, however many digits it has.
#include "console/answer_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace brelko {

namespace {

// Any exponent beyond this already puts every number of a realistic length far outside
// the single-precision range, so typed exponents saturate here instead of overflowing.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000;

// With value = 0.d1d2... × 10^pointPosition (d1 not 0), a pointPosition above this is at
// least 10^40, beyond single precision; below the other bound it is under half the smallest
// denormal and rounds to 0.
constexpr std::int64_t kFloatOverflowPoint = 40;
constexpr std::int64_t kFloatUnderflowPoint = -46;

// Integers of at most this many digits fit in an int64 during rounding.
constexpr std::int64_t kMaxIntegerDigits = 18;

struct IntegerRange {
    std::int64_t low;
    std::int64_t high;
};

constexpr IntegerRange kShortRange{-32768, 32767};
constexpr IntegerRange kLongRange{-2147483648LL, 2147483647LL};

struct DecimalNumber {
    bool negative = false;
    // Significant digits without leading or trailing zeros; empty for zero.
    std::string digits;
    // value = 0.digits × 10^pointPosition
    std::int64_t pointPosition = 0;
    char typeCharacter = 0;  // '!', '#', '%', '&', or 0 when none was typed
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool isTypeCharacter(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }
bool asksForInteger(char type) { return type == '%' || type == '&'; }

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[position_]; }
    bool take(char c)
    {
        if (atEnd() || text_[position_] != c) return false;
        ++position_;
        return true;
    }
    std::string_view takeWhile(bool (*accept)(char))
    {
        const std::size_t start = position_;
        while (!atEnd() && accept(text_[position_])) ++position_;
        return text_.substr(start, position_ - start);
    }
    void skipBlanks() { takeWhile(isBlank); }
    std::string_view rest() const { return text_.substr(position_); }
    void skip(std::size_t count) { position_ = std::min(text_.size(), position_ + count); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

std::int64_t scanExponent(Cursor& cursor)
{
    const bool negative = cursor.take('-');
    if (!negative) cursor.take('+');
    std::int64_t exponent = 0;
    for (char c : cursor.takeWhile(isDigit)) {
        exponent = std::min(kExponentLimit, exponent * 10 + (c - '0'));
    }
    return negative ? -exponent : exponent;
}

DecimalNumber normalise(bool negative, std::string_view whole, std::string_view fraction, std::int64_t exponent,
                        char type)
{
    DecimalNumber number;
    number.negative = negative;
    number.typeCharacter = type;
    std::string digits;
    digits.reserve(whole.size() + fraction.size());
    digits.append(whole);
    digits.append(fraction);
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) return number;
    const std::size_t lastSignificant = digits.find_last_not_of('0');
    number.digits = digits.substr(firstSignificant, lastSignificant - firstSignificant + 1);
    number.pointPosition =
        static_cast<std::int64_t>(whole.size()) - static_cast<std::int64_t>(firstSignificant) + exponent;
    return number;
}

std::optional<DecimalNumber> scanNumber(std::string_view line)
{
    Cursor cursor(line);
    cursor.skipBlanks();
    const bool negative = cursor.take('-');
    if (!negative) cursor.take('+');
    const std::string_view whole = cursor.takeWhile(isDigit);
    std::string_view fraction;
    if (cursor.take('.')) fraction = cursor.takeWhile(isDigit);
    std::int64_t exponent = 0;
    const bool hasDigits = !whole.empty() || !fraction.empty();
    if (hasDigits && isExponentLetter(cursor.peek())) {
        cursor.skip(1);
        exponent = scanExponent(cursor);
    }
    char type = 0;
    if (isTypeCharacter(cursor.peek())) {
        type = cursor.peek();
        cursor.skip(1);
    }
    cursor.skipBlanks();
    if (!cursor.atEnd()) return std::nullopt;
    return normalise(negative, whole, fraction, exponent, type);
}

std::int64_t length(const std::string& digits) { return static_cast<std::int64_t>(digits.size()); }

bool hasFraction(const DecimalNumber& number)
{
    return length(number.digits) > std::max<std::int64_t>(number.pointPosition, 0);
}

int digitAt(const DecimalNumber& number, std::int64_t index)
{
    if (index < 0 || index >= length(number.digits)) return 0;
    return number.digits[static_cast<std::size_t>(index)] - '0';
}

// The nearest integer, a half to the even neighbour; nullopt when it lies outside `range`.
std::optional<std::int64_t> roundToInteger(const DecimalNumber& number, IntegerRange range)
{
    if (number.digits.empty()) return 0;
    if (number.pointPosition > kMaxIntegerDigits) return std::nullopt;
    const std::int64_t point = number.pointPosition;
    std::int64_t magnitude = 0;
    for (std::int64_t i = 0; i < point; ++i) magnitude = magnitude * 10 + digitAt(number, i);
    const int firstDropped = point >= 0 ? digitAt(number, point) : 0;
    const bool moreDropped = length(number.digits) > std::max<std::int64_t>(point, 0) + 1;
    const bool roundUp = firstDropped > 5 || (firstDropped == 5 && moreDropped) ||
                         (firstDropped == 5 && magnitude % 2 == 1);
    if (roundUp) ++magnitude;
    const std::int64_t value = number.negative ? -magnitude : magnitude;
    if (value < range.low || value > range.high) return std::nullopt;
    return value;
}

std::optional<float> roundToFloat(const DecimalNumber& number)
{
    if (number.digits.empty() || number.pointPosition < kFloatUnderflowPoint) return 0.0f;
    if (number.pointPosition > kFloatOverflowPoint) return std::nullopt;
    std::string text = number.negative ? "-0." : "0.";
    text += number.digits;
    text += 'e';
    text += std::to_string(number.pointPosition);
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range is reported for a result of infinity and for one that underflows to 0;
    // the point position tells the two apart.
    if (result.ec == std::errc::result_out_of_range) {
        if (number.pointPosition > 0) return std::nullopt;
        return 0.0f;
    }
    if (std::isinf(value)) return std::nullopt;
    return value == 0 ? 0.0f : value;
}

IntegerRange rangeOfType(char type) { return type == '%' ? kShortRange : kLongRange; }

}  // namespace

NumberAnswer readNumberAnswer(std::string_view line)
{
    const std::optional<DecimalNumber> number = scanNumber(line);
    if (!number) return {AnswerFault::Unreadable, 0};
    if (asksForInteger(number->typeCharacter)) {
        if (hasFraction(*number)) return {AnswerFault::TypeMismatch, 0};
        const auto integer = roundToInteger(*number, rangeOfType(number->typeCharacter));
        if (!integer) return {AnswerFault::Overflow, 0};
        return {AnswerFault::None, static_cast<float>(*integer)};
    }
    const std::optional<float> value = roundToFloat(*number);
    if (!value) return {AnswerFault::Overflow, 0};
    return {AnswerFault::None, *value};
}

IntegerAnswer readIntegerAnswer(std::string_view line)
{
    const std::optional<DecimalNumber> number = scanNumber(line);
    if (!number) return {AnswerFault::Unreadable, 0};
    if (asksForInteger(number->typeCharacter) && hasFraction(*number)) {
        return {AnswerFault::TypeMismatch, 0};
    }
    const auto integer = roundToInteger(*number, kShortRange);
    if (!integer) return {AnswerFault::Overflow, 0};
    return {AnswerFault::None, static_cast<std::int16_t>(*integer)};
}

TextAnswer readTextAnswer(std::string_view line)
{
    Cursor cursor(line);
    cursor.skipBlanks();
    std::string_view text;
    if (cursor.take('"')) {
        const std::string_view rest = cursor.rest();
        const std::size_t closing = rest.find('"');
        text = rest.substr(0, closing);
        cursor.skip(closing == std::string_view::npos ? rest.size() : closing + 1);
    } else {
        const std::string_view rest = cursor.rest();
        const std::size_t comma = rest.find(',');
        text = rest.substr(0, comma);
        cursor.skip(text.size());
        const std::size_t lastKept = text.find_last_not_of(' ');
        text = lastKept == std::string_view::npos ? std::string_view{} : text.substr(0, lastKept + 1);
    }
    cursor.skipBlanks();
    if (!cursor.atEnd()) return {AnswerFault::Unreadable, {}};
    return {AnswerFault::None, std::string(text)};
}

}  // namespace brelko
