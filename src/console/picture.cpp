// Picture-mask parsing and rendering. A number is first expanded to decimal digits (exact for
// integers, 16 significant digits for a widened single), then rounded half away from zero on
// those digits, never by a fixed-precision conversion of the binary value. The common fields
// take a fixed-point shortcut that gives the same text without the decimal expansion.
#include "console/picture.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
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

// The numeric field through the decimal expansion: every value, every field.
std::string formatExactly(const NumericField& field, double value, bool isInteger)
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
// written straight from them. Limits: a field of at most 24 characters, a rounded value below
// 10^15 × 10^−F, and for a single at most 12 fraction digits.

constexpr double kShortcutLimit = 1e15;  // of the value times 10^F
constexpr int kMaxExactScale = 12;       // a single (24 bits) times 5^12 (28 bits) is exact
constexpr std::array<double, kMaxExactScale + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

struct FixedPoint {
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;  // F digits
};

// A widened single rounded half away from zero at F decimals, straight from its binary value.
// That equals the two steps (16 significant digits, then half away from zero on them) unless
// the 16-digit expansion lands exactly on a half-point the value is not on: the expansion is
// monotonic, and every half-point below the limit has at most 16 significant digits, so it is
// its own expansion. Landing on one needs the value within half a unit of the 16th digit of
// it, below (whole + 1) × 10^−15 / 2 once scaled; such a value, and any beyond the limits,
// gets nothing and takes the exact path.
std::optional<FixedPoint> roundSingle(double magnitude, int fractionDigits)
{
    if (fractionDigits > kMaxExactScale) return std::nullopt;
    const double scaled = magnitude * kPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    if (!(scaled < kShortcutLimit)) return std::nullopt;
    const auto below = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(below);  // exact
    const double fromHalf = std::fabs(rest - 0.5);
    if (fromHalf != 0.0 && fromHalf <= static_cast<double>(below + 1) * 1e-15) return std::nullopt;
    const std::uint64_t rounded = rest >= 0.5 ? below + 1 : below;
    const auto scale = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(fractionDigits)]);
    return FixedPoint{rounded / scale, rounded % scale};
}

// `value` as the shortcut holds it, or nothing when it needs the exact path. A widened single
// is told from other doubles by converting it back.
std::optional<FixedPoint> fixedPointOf(double value, bool isInteger, int fractionDigits)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < kShortcutLimit)) return std::nullopt;
    if (isInteger) {
        if (magnitude != std::trunc(magnitude)) return std::nullopt;
        return FixedPoint{static_cast<std::uint64_t>(magnitude), 0};
    }
    if (static_cast<double>(static_cast<float>(magnitude)) != magnitude) return std::nullopt;
    return roundSingle(magnitude, fractionDigits);
}

// Characters written from the right: the integer digits of a whole number below 10^15 (none
// for zero) and their grouping commas.
class IntegerDigits {
public:
    IntegerDigits(std::uint64_t whole, bool grouping)
    {
        for (int count = 0; whole != 0; whole /= 10, ++count) {
            if (grouping && count > 0 && count % 3 == 0) chars_[--start_] = ',';
            chars_[--start_] = static_cast<char>('0' + whole % 10);
        }
    }
    std::string_view text() const { return {chars_.data() + start_, chars_.size() - start_}; }

private:
    std::array<char, 20> chars_{};  // 15 digits and 4 commas
    std::size_t start_ = chars_.size();
};

// The fixed form of a field of at most 24 characters: at most 4 overflow characters, the "%"
// and the mask's own characters.
class FieldText {
public:
    void add(char c) { chars_[size_++] = c; }
    void add(std::string_view text)
    {
        std::copy(text.begin(), text.end(), chars_.begin() + static_cast<std::ptrdiff_t>(size_));
        size_ += text.size();
    }
    void addBlanks(int count)
    {
        std::fill_n(chars_.begin() + static_cast<std::ptrdiff_t>(size_), count, ' ');
        size_ += static_cast<std::size_t>(count);
    }
    // `digits` written with exactly `count` digits, zeros in front.
    void addPadded(std::uint64_t digits, int count)
    {
        size_ += static_cast<std::size_t>(count);
        for (std::size_t i = size_; i > size_ - static_cast<std::size_t>(count); --i, digits /= 10) {
            chars_[i - 1] = static_cast<char>('0' + digits % 10);
        }
    }
    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, 32> chars_{};
    std::size_t size_ = 0;
};

// The fixed form, laid out as formatExactly lays it out; false when the number needs the
// exponential form, which is left to the exact path.
bool writeFixedForm(const NumericField& field, const FixedPoint& number, bool negative, FieldText& out)
{
    const IntegerDigits integer(number.whole, field.grouping);
    std::string_view digits = integer.text();
    if (digits.empty() && !field.hasPoint) digits = "0";
    const int needed = static_cast<int>(digits.size()) + (negative ? 1 : 0);
    const int excess = needed - field.integerPositions;
    if (excess >= kOverflowToExponential) return false;

    const bool zeroBeforePoint = digits.empty() && excess < 0;
    if (excess > 0) {
        out.add('%');
    } else {
        out.addBlanks(-excess - (zeroBeforePoint ? 1 : 0));
    }
    if (negative) out.add('-');
    if (zeroBeforePoint) out.add('0');
    out.add(digits);
    if (field.hasPoint) {
        out.add('.');
        out.addPadded(number.fraction, field.fractionDigits);
    }
    return true;
}

// The numeric field appended to `out`, by the shortcut where it applies.
void appendNumericField(std::string& out, const NumericField& field, double value, bool isInteger)
{
    // A value the run could never hold (its arithmetic ends on Overflow first).
    if (!std::isfinite(value)) fail(RunError::Overflow);

    if (widthOf(field) <= kMaxFieldWidth) {
        if (const auto number = fixedPointOf(value, isInteger, field.fractionDigits)) {
            FieldText text;
            if (writeFixedForm(field, *number, value < 0.0, text)) {
                out += text.text();
                return;
            }
        }
    }
    out += formatExactly(field, value, isInteger);
}

void appendItem(std::string& out, const PicturePart& field, const PictureItem& item)
{
    if (field.kind == PicturePart::Kind::Text) {
        const auto* text = std::get_if<std::string_view>(&item);
        if (text == nullptr) fail(RunError::TypeMismatch);
        out += *text;
        return;
    }
    if (const auto* single = std::get_if<float>(&item)) {
        appendNumericField(out, field.numeric, static_cast<double>(*single), false);
        return;
    }
    if (const auto* integer = std::get_if<std::int16_t>(&item)) {
        appendNumericField(out, field.numeric, static_cast<double>(*integer), true);
        return;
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

void appendPicture(std::string& out, const PictureMask& mask, PictureCursor& cursor, const PictureItem& item)
{
    if (!mask.hasField || mask.hasOverlongField) fail(RunError::IllegalFunctionCall);

    const std::size_t fieldPart = cursor.fieldPending ? cursor.nextPart : appendLiterals(mask, 0, out);
    appendItem(out, mask.parts[fieldPart], item);
    const std::size_t nextField = appendLiterals(mask, fieldPart + 1, out);

    cursor.fieldPending = nextField < mask.parts.size();
    cursor.nextPart = cursor.fieldPending ? nextField : 0;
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
    appendNumericField(out, field, value, isInteger);
    return out;
}

}  // namespace brelko
