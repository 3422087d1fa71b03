// Picture-mask parsing and rendering. A number is first expanded to decimal digits (exact for
// integers, 16 significant digits for a widened single), then rounded half away from zero on
// those digits, never by a fixed-precision conversion of the binary value.
#include "console/picture.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/run_error.hpp"

namespace brelko {

namespace {

constexpr int kMaxFieldWidth = 24;
constexpr int kSingleSignificantDigits = 16;
constexpr int kOverflowToExponential = 5;  // characters beyond the field that switch to E form

[[noreturn]] void fail(RunError error)
{
    throw FatalError{error, FailurePlace::PictureFormat};
}

// --- Parsing -------------------------------------------------------------------------------

bool startsNumericField(std::string_view mask, std::size_t i)
{
    if (mask[i] == '#') return true;
    return mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#';
}

// Reads the field starting at i; returns the index just past it.
std::size_t readNumericField(std::string_view mask, std::size_t i, NumericField& field)
{
    const auto isHash = [&](std::size_t at) { return at < mask.size() && mask[at] == '#'; };
    while (i < mask.size()) {
        if (mask[i] == '#') {
            ++field.integerPositions;
        } else if (mask[i] == ',' && isHash(i + 1)) {
            ++field.integerPositions;
            field.grouping = true;
        } else {
            break;
        }
        ++i;
    }
    if (i < mask.size() && mask[i] == '.' && isHash(i + 1)) {
        field.hasPoint = true;
        ++i;
        for (; isHash(i); ++i) ++field.fractionDigits;
    }
    return i;
}

void appendLiteral(PictureMask& mask, char c)
{
    if (mask.parts.empty() || mask.parts.back().kind != PicturePart::Kind::Literal) {
        mask.parts.push_back({PicturePart::Kind::Literal, {}, {}});
    }
    mask.parts.back().literal += c;
}

int widthOf(const NumericField& field)
{
    return field.integerPositions + (field.hasPoint ? 1 : 0) + field.fractionDigits;
}

// --- Decimal digits ------------------------------------------------------------------------

// value = 0.digits × 10^pointPosition; digits carry no leading or trailing zeros and are
// empty for zero, whose pointPosition is 0. pointPosition is the number of integer digits
// (0 or negative below one).
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;
};

void dropTrailingZeros(DecimalDigits& number)
{
    const auto last = number.digits.find_last_not_of('0');
    number.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (number.digits.empty()) number.pointPosition = 0;
}

// The 16-significant-digit expansion of a non-negative finite value, correctly rounded.
DecimalDigits significantDigits(double magnitude)
{
    DecimalDigits number;
    if (magnitude == 0.0) return number;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, magnitude,
                                   std::chars_format::scientific, kSingleSignificantDigits - 1).ptr;
    // text is "d.ddddddddddddddde±x…"
    const std::string_view expansion(text, static_cast<std::size_t>(end - text));
    const std::size_t e = expansion.find('e');
    number.digits = expansion.substr(0, 1);
    number.digits += expansion.substr(2, e - 2);
    int exponent = 0;
    const std::size_t exponentStart = e + (expansion[e + 1] == '+' ? 2 : 1);
    std::from_chars(expansion.data() + exponentStart, expansion.data() + expansion.size(), exponent);
    number.pointPosition = exponent + 1;
    dropTrailingZeros(number);
    return number;
}

// The exact digits of a non-negative whole value.
DecimalDigits exactDigits(double magnitude)
{
    DecimalDigits number;
    if (magnitude == 0.0) return number;
    char text[320];  // room for the widest double written out in full
    const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, 0).ptr;
    number.digits.assign(text, end);
    number.pointPosition = static_cast<int>(number.digits.size());
    dropTrailingZeros(number);
    return number;
}

// Keeps `count` significant digits (none when count is below 0); a first dropped digit of 5
// or more adds one to the last kept digit, and a carry out of the first digit makes the
// number one digit longer.
void roundToSignificant(DecimalDigits& number, int count)
{
    if (count >= static_cast<int>(number.digits.size())) return;
    if (count < 0) {
        number = {};
        return;
    }
    const bool roundUp = number.digits[static_cast<std::size_t>(count)] >= '5';
    number.digits.resize(static_cast<std::size_t>(count));
    if (roundUp) {
        int i = count - 1;
        for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i) {
            number.digits[static_cast<std::size_t>(i)] = '0';
        }
        if (i < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.pointPosition;
        } else {
            ++number.digits[static_cast<std::size_t>(i)];
        }
    }
    dropTrailingZeros(number);
}

// The digit at 0-based place `index` of the digit string, zeros on either side.
char digitAt(const DecimalDigits& number, int index)
{
    if (index < 0 || index >= static_cast<int>(number.digits.size())) return '0';
    return number.digits[static_cast<std::size_t>(index)];
}

// The integer digits, with a comma before each group of three counted from the point.
std::string integerPart(const DecimalDigits& number, bool grouping)
{
    const int count = std::max(number.pointPosition, 0);
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (grouping && i > 0 && (count - i) % 3 == 0) out += ',';
        out += digitAt(number, i);
    }
    return out;
}

// "." and `fractionDigits` digits starting at digit place `firstIndex`.
void appendFraction(std::string& out, const DecimalDigits& number, int firstIndex, int fractionDigits)
{
    out += '.';
    for (int i = 0; i < fractionDigits; ++i) out += digitAt(number, firstIndex + i);
}

// Exponential form: a sign position, P − 1 integer digits, the mask's fraction, "E", sign and
// exponent. A field of one position and no fraction would keep no digit at all, so it keeps
// one. The exponent takes two digits, or three for a double beyond the single range (such a
// value only reaches here through formatNumericField); a single never needs a third.
std::string exponentialForm(const NumericField& field, DecimalDigits number, bool negative)
{
    int integerDigits = std::max(field.integerPositions - 1, 0);
    if (integerDigits + field.fractionDigits == 0) integerDigits = 1;
    roundToSignificant(number, integerDigits + field.fractionDigits);

    std::string out = negative ? "%-" : "% ";
    for (int i = 0; i < integerDigits; ++i) out += digitAt(number, i);
    if (field.hasPoint) appendFraction(out, number, integerDigits, field.fractionDigits);

    const int exponent = number.pointPosition - integerDigits;
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

std::string renderItem(const PicturePart& field, const PictureItem& item)
{
    if (field.kind == PicturePart::Kind::Text) {
        const auto* text = std::get_if<std::string_view>(&item);
        if (text == nullptr) fail(RunError::TypeMismatch);
        return std::string(*text);
    }
    if (const auto* single = std::get_if<float>(&item)) {
        return formatNumericField(field.numeric, static_cast<double>(*single), false);
    }
    if (const auto* integer = std::get_if<std::int16_t>(&item)) {
        return formatNumericField(field.numeric, static_cast<double>(*integer), true);
    }
    fail(RunError::TypeMismatch);
}

// Appends the literal parts from `part` on; returns the index of the next field, or the
// number of parts when the mask ends first.
std::size_t appendLiterals(const PictureMask& mask, std::size_t part, std::string& out)
{
    for (; part < mask.parts.size(); ++part) {
        if (mask.parts[part].kind != PicturePart::Kind::Literal) break;
        out += mask.parts[part].literal;
    }
    return part;
}

}  // namespace

PictureMask parsePicture(std::string_view mask)
{
    PictureMask result;
    std::size_t i = 0;
    while (i < mask.size()) {
        if (mask[i] == '&') {
            result.parts.push_back({PicturePart::Kind::Text, {}, {}});
            ++i;
        } else if (startsNumericField(mask, i)) {
            NumericField field;
            i = readNumericField(mask, i, field);
            if (widthOf(field) > kMaxFieldWidth) result.hasOverlongField = true;
            result.parts.push_back({PicturePart::Kind::Numeric, {}, field});
        } else {
            appendLiteral(result, mask[i]);
            ++i;
        }
        if (result.parts.back().kind != PicturePart::Kind::Literal) result.hasField = true;
    }
    return result;
}

std::string formatPicture(const PictureMask& mask, PictureCursor& cursor, const PictureItem& item)
{
    if (!mask.hasField || mask.hasOverlongField) fail(RunError::IllegalFunctionCall);

    std::string out;
    const std::size_t fieldPart = cursor.fieldPending ? cursor.nextPart : appendLiterals(mask, 0, out);
    out += renderItem(mask.parts[fieldPart], item);
    const std::size_t nextField = appendLiterals(mask, fieldPart + 1, out);

    cursor.fieldPending = nextField < mask.parts.size();
    cursor.nextPart = cursor.fieldPending ? nextField : 0;
    return out;
}

std::string formatNumericField(const NumericField& field, double value, bool isInteger)
{
    // A value the run could never hold (its arithmetic ends on Overflow first).
    if (!std::isfinite(value)) fail(RunError::Overflow);

    const bool negative = value < 0.0;  // negative zero is written as zero
    DecimalDigits number = isInteger ? exactDigits(std::fabs(value)) : significantDigits(std::fabs(value));
    const DecimalDigits unrounded = number;
    roundToSignificant(number, number.pointPosition + field.fractionDigits);

    std::string digits = integerPart(number, field.grouping);
    // Without a point the zero of a value below one is its only digit, so it is always needed.
    if (digits.empty() && !field.hasPoint) digits = "0";
    const int needed = static_cast<int>(digits.size()) + (negative ? 1 : 0);
    const int excess = needed - field.integerPositions;
    if (excess >= kOverflowToExponential) return exponentialForm(field, unrounded, negative);

    std::string out;
    const bool zeroBeforePoint = digits.empty() && excess < 0;
    if (excess > 0) {
        out += '%';
    } else {
        out.append(static_cast<std::size_t>(-excess - (zeroBeforePoint ? 1 : 0)), ' ');
    }
    if (negative) out += '-';
    if (zeroBeforePoint) out += '0';
    out += digits;
    if (field.hasPoint) appendFraction(out, number, number.pointPosition, field.fractionDigits);
    return out;
}

}  // namespace brelko
