// Picture-mask parsing and rendering. A number is first expanded to decimal digits (exact for
// integers, 16 significant digits for a widened single), then rounded half away from zero on
// those digits, never by a fixed-precision conversion of the binary value. The common fields
// take a fixed-point shortcut that gives the same text without the decimal expansion.
#include "console/picture.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/run_error.hpp"

namespace brelko {

namespace {

constexpr int kMaxFieldWidth = 24;
constexpr int kSingleSignificantDigits = 16;
constexpr int kOverflowToExponential = 5;  // characters beyond the field that switch to E form

[[noreturn]] void fail(RunError error) { throw FatalError{error, FailurePlace::PictureFormat}; }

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
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kSingleSignificantDigits - 1)
            .ptr;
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

// The numeric field through the decimal expansion: every value, every field. Kept out of line,
// away from the shortcut that serves the common fields.
[[gnu::noinline]] std::string formatExactly(const NumericField& field, double value, bool isInteger)
{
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

// --- Fixed-point shortcut ------------------------------------------------------------------
//
// The number is held as `whole` and `fraction` / 10^F, already rounded, and the fixed form is
// written straight from them. Limits: a field of at most 24 characters, a value below 10^15
// once multiplied by 10^F, and for a single at most 11 fraction digits.

// What a numeric item holds, which decides how its digits are found.
enum class Held { Integer, Single, OtherDouble };

constexpr double kShortcutLimit = 1e15;  // of the value times 10^F
constexpr int kMaxSingleScale = 11;
constexpr std::array<std::int64_t, 16> kPowersOfTen = {1,
                                                       10,
                                                       100,
                                                       1'000,
                                                       10'000,
                                                       100'000,
                                                       1'000'000,
                                                       10'000'000,
                                                       100'000'000,
                                                       1'000'000'000,
                                                       10'000'000'000,
                                                       100'000'000'000,
                                                       1'000'000'000'000,
                                                       10'000'000'000'000,
                                                       100'000'000'000'000,
                                                       1'000'000'000'000'000};

// Signed, because the hardware converts between double and signed integers in one step.
struct FixedPoint {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;  // F digits
};

// A widened single rounded half away from zero at F decimals, straight from its binary value.
// For F up to 11 that is the two-step result (16 significant digits, then half away from zero
// on them). A single is m × 2^q with m < 2^24, so s, its value times 10^F, is m × 5^F × 2^(q+F):
// exact (24 bits times 26), and either a half-point (an odd multiple of 1/2) or at least
// min(2^(q+F), 1/2) away from every half-point. The 16-digit expansion moves s by at most
// s × 10^−15 / 2 < 2^24 × 5^F × 2^(q+F) × 10^−15 / 2, which is below 2^(q+F) while 5^F is below
// 1.19 × 10^8 (F ≤ 11), and below 1/2 as s < 10^15; adding the 1/2 below rounds by less still.
// So neither step crosses a half-point, and a half-point, having at most 16 digits, is its own
// expansion. From 12 digits on, the expansion can land on a half-point the value is not on.
std::optional<FixedPoint> roundSingle(double magnitude, int fractionDigits)
{
    if (fractionDigits > kMaxSingleScale) return std::nullopt;
    const std::int64_t scale = kPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    const double scaled = magnitude * static_cast<double>(scale);
    if (!(scaled < kShortcutLimit)) return std::nullopt;
    const auto rounded = static_cast<std::int64_t>(scaled + 0.5);

    // The whole part before rounding, then the carry that rounding may add to it.
    FixedPoint number{static_cast<std::int64_t>(magnitude), 0};
    number.fraction = rounded - number.whole * scale;
    if (number.fraction == scale) {
        ++number.whole;
        number.fraction = 0;
    }
    return number;
}

// `value` as the shortcut holds it, or nothing when it needs the exact path.
std::optional<FixedPoint> fixedPointOf(double value, Held held, int fractionDigits)
{
    const double magnitude = std::fabs(value);
    switch (held) {
    case Held::Integer:
        if (!(magnitude < kShortcutLimit) || magnitude != std::trunc(magnitude)) return std::nullopt;
        return FixedPoint{static_cast<std::int64_t>(magnitude), 0};
    case Held::Single: return roundSingle(magnitude, fractionDigits);
    case Held::OtherDouble: break;
    }
    return std::nullopt;
}

// What a double handed to formatNumericField holds: a widened single converts back to itself.
Held heldIn(double value, bool isInteger)
{
    if (isInteger) return Held::Integer;
    const bool single = std::fabs(value) <= std::numeric_limits<float>::max() &&
                        static_cast<double>(static_cast<float>(value)) == value;
    return single ? Held::Single : Held::OtherDouble;
}

// The number of decimal digits of a whole number below 10^15; none for zero. The bit length
// times log10(2) (1233 / 4096) gives the count or one less.
int decimalDigitCount(std::int64_t whole)
{
    const auto estimate = (std::bit_width(static_cast<std::uint64_t>(whole)) * 1233) >> 12;
    return estimate + (whole >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// --- Laying out and writing an item -------------------------------------------------------
//
// An item is laid out first, so that its length is known, then written over a run of blanks in
// the string that receives it: blanks are never written.

// A numeric field in fixed form, decided down to where each character goes.
struct FixedForm {
    FixedPoint number;
    bool overflow = false;  // a "%" first: the field is too narrow
    int blanks = 0;
    bool negative = false;
    bool zeroFirst = false;  // the "0" before the point, or the only digit of a field without one
    int digitCount = 0;
    bool grouping = false;
    int commas = 0;
    bool hasPoint = false;
    int fractionDigits = 0;

    std::size_t size() const
    {
        const int integerPart =
            (overflow ? 1 : 0) + blanks + (negative ? 1 : 0) + (zeroFirst ? 1 : 0) + digitCount + commas;
        return static_cast<std::size_t>(integerPart + (hasPoint ? 1 + fractionDigits : 0));
    }
};

// The fixed form, laid out as formatExactly lays it out; nothing when the number needs the
// exponential form, which is left to the exact path.
std::optional<FixedForm> layOutFixedForm(const NumericField& field, const FixedPoint& number, bool negative)
{
    FixedForm form;
    form.number = number;
    form.negative = negative;
    form.digitCount = decimalDigitCount(number.whole);
    form.grouping = field.grouping;
    form.commas = field.grouping && form.digitCount > 0 ? (form.digitCount - 1) / 3 : 0;
    form.hasPoint = field.hasPoint;
    form.fractionDigits = field.fractionDigits;

    // Without a point the zero of a value below one is its only digit, so it is always needed.
    const bool loneZero = form.digitCount == 0 && !field.hasPoint;
    const int integerWidth = loneZero ? 1 : form.digitCount + form.commas;
    const int excess = integerWidth + (negative ? 1 : 0) - field.integerPositions;
    if (excess >= kOverflowToExponential) return std::nullopt;

    const bool zeroBeforePoint = integerWidth == 0 && excess < 0;
    form.zeroFirst = loneZero || zeroBeforePoint;
    form.overflow = excess > 0;
    form.blanks = excess > 0 ? 0 : -excess - (zeroBeforePoint ? 1 : 0);
    return form;
}

constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` decimal digits of `digits` backwards from `end`, two at a time.
void writeDigitsBackwards(char* end, std::uint64_t digits, int count)
{
    for (; count >= 2; count -= 2, digits /= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[static_cast<std::size_t>(digits % 100) * 2], 2);
    }
    if (count == 1) end[-1] = static_cast<char>('0' + digits % 10);
}

// The same with a comma before each group of three digits but the first.
void writeGroupedDigitsBackwards(char* end, std::uint64_t digits, int count)
{
    for (int i = 0; i < count; ++i, digits /= 10) {
        if (i > 0 && i % 3 == 0) *--end = ',';
        *--end = static_cast<char>('0' + digits % 10);
    }
}

void writeFixedForm(const FixedForm& form, char* at)
{
    if (form.overflow) *at++ = '%';
    at += form.blanks;
    if (form.negative) *at++ = '-';
    if (form.zeroFirst) *at++ = '0';
    at += form.digitCount + form.commas;
    const auto whole = static_cast<std::uint64_t>(form.number.whole);
    if (form.grouping) {
        writeGroupedDigitsBackwards(at, whole, form.digitCount);
    } else {
        writeDigitsBackwards(at, whole, form.digitCount);
    }
    if (form.hasPoint) {
        *at++ = '.';
        writeDigitsBackwards(at + form.fractionDigits, static_cast<std::uint64_t>(form.number.fraction),
                             form.fractionDigits);
    }
}

// Copies `text` to `to`. Mask literals and items are a few characters long, and copying them
// in fixed-size pieces (which overlap when they must) costs less than a call to memcpy.
[[gnu::always_inline]] inline void copyShort(char* to, std::string_view text)
{
    const std::size_t size = text.size();
    const char* from = text.data();
    if (size >= 8 && size <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0 && size < 4) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    } else if (size > 16) {
        std::memcpy(to, from, size);
    }
}

// The literals written around one item's field.
struct Literals {
    std::string_view before;
    std::string_view after;
};

// Appends the literals and, between them, a field of `fieldSize` characters that
// `writeField(at)` writes over blanks.
template <typename WriteField>
void appendItem(std::string& out, const Literals& literals, std::size_t fieldSize, WriteField writeField)
{
    const std::size_t start = out.size();
    out.append(literals.before.size() + fieldSize + literals.after.size(), ' ');
    char* const at = out.data() + start;
    copyShort(at, literals.before);
    writeField(at + literals.before.size());
    copyShort(at + literals.before.size() + fieldSize, literals.after);
}

void appendNumericItem(std::string& out, const Literals& literals, const NumericField& field, double value, Held held)
{
    // A value the run could never hold (its arithmetic ends on Overflow first).
    if (!std::isfinite(value)) fail(RunError::Overflow);

    if (widthOf(field) <= kMaxFieldWidth) {
        if (const auto number = fixedPointOf(value, held, field.fractionDigits)) {
            if (const auto form = layOutFixedForm(field, *number, value < 0.0)) {
                appendItem(out, literals, form->size(), [&form](char* at) { writeFixedForm(*form, at); });
                return;
            }
        }
    }
    const std::string text = formatExactly(field, value, held == Held::Integer);
    appendItem(out, literals, text.size(), [&text](char* at) { copyShort(at, text); });
}

bool isLiteral(const PictureMask& mask, std::size_t part)
{
    return part < mask.parts.size() && mask.parts[part].kind == PicturePart::Kind::Literal;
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

void appendPicture(std::string& out, const PictureMask& mask, PictureCursor& cursor, const PictureItem& item)
{
    if (!mask.hasField || mask.hasOverlongField) fail(RunError::IllegalFunctionCall);

    // Neighbouring literal characters share one part, so one part at most stands between two
    // fields.
    std::size_t part = cursor.fieldPending ? cursor.nextPart : 0;
    Literals literals;
    if (!cursor.fieldPending && isLiteral(mask, part)) literals.before = mask.parts[part++].literal;
    const PicturePart& field = mask.parts[part++];
    if (isLiteral(mask, part)) literals.after = mask.parts[part++].literal;

    if (field.kind == PicturePart::Kind::Text) {
        const auto* text = std::get_if<std::string_view>(&item);
        if (text == nullptr) fail(RunError::TypeMismatch);
        appendItem(out, literals, text->size(), [text](char* at) { copyShort(at, *text); });
    } else if (const auto* single = std::get_if<float>(&item)) {
        appendNumericItem(out, literals, field.numeric, static_cast<double>(*single), Held::Single);
    } else if (const auto* integer = std::get_if<std::int16_t>(&item)) {
        appendNumericItem(out, literals, field.numeric, static_cast<double>(*integer), Held::Integer);
    } else {
        fail(RunError::TypeMismatch);
    }

    cursor.fieldPending = part < mask.parts.size();
    cursor.nextPart = cursor.fieldPending ? part : 0;
}

std::string formatPicture(const PictureMask& mask, PictureCursor& cursor, const PictureItem& item)
{
    std::string out;
    appendPicture(out, mask, cursor, item);
    return out;
}

std::string formatNumericField(const NumericField& field, double value, bool isInteger)
{
    std::string out;
    appendNumericItem(out, {}, field, value, heldIn(value, isInteger));
    return out;
}

}  // namespace brelko
