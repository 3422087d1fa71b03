// Any mask and any items through the picture formatter. Each numeric field is compared with
// a plain reference written from the rules (16 significant digits, half away from zero on
// those digits, blanks, sign, the zero before the point, "%" for one to four characters too
// many); the exponential form is checked for its shape and its value. Each item's text must
// be the mask's literals around its field, in the order the mask is read.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/picture.hpp"
#include "engine/run_error.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace brelko;
using fuzzing::require;

// The limit counts the point and the fraction along with the integer positions; checkNumericField
// skips wider fields and checkParse expects the mask to flag them.
constexpr int kMaxFieldWidth = 24;
constexpr int kMaxItems = 16;

// value = 0.digits × 10^point; no leading or trailing zeros; empty for zero.
struct Digits {
    std::string digits;
    // Goes negative when zeros follow the point: 0.05 is digits "5" with point -1.
    int point = 0;
};

// Dropping zeros at the end leaves point alone, because digits are counted from the front; only a
// value with no digits left is reset, so zero has a single form.
void dropTrailingZeros(Digits& n)
{
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.point = 0;
}

// Takes a magnitude without sign. An integer is printed in full, anything else is cut to 16
// significant digits here, before any rounding to the field, so the field's rounding works on
// those digits and not on the exact binary value.
Digits expansionOf(double magnitude, bool isInteger)
{
    Digits n;
    if (magnitude == 0) return n;
    // Large enough for the 309 digits that %.0f gives for the largest double.
    char text[400];
    if (isInteger) {
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        n.digits = text;
        n.point = static_cast<int>(n.digits.size());
    } else {
        std::snprintf(text, sizeof text, "%.15e", magnitude);  // d.ddddddddddddddde±XX
        // One digit, the point, then 15 digits: the copy skips the point at index 1, and the
        // exponent's sign sits at index 18, after the "e". The point moves from behind the first
        // digit to before it, hence the added one: 1.9166…e+00 gets point 1.
        n.digits = std::string(1, text[0]) + std::string(text + 2, 15);
        n.point = std::atoi(text + 18) + 1;
    }
    dropTrailingZeros(n);
    return n;
}

// Rounds half away from zero by looking only at the first dropped digit. With 99.9996 and five
// digits kept, the sixth is 6, the five nines turn to zeros, a 1 goes in front and point rises
// from 2 to 3, giving 100.
void keepSignificant(Digits& n, int keep)
{
    if (keep >= static_cast<int>(n.digits.size())) return;
    // The first digit lies at least one place below the first dropped one, so the value is under a
    // tenth of the last kept unit and rounds to zero.
    if (keep < 0) {
        n = {};
        return;
    }
    const bool up = n.digits[static_cast<std::size_t>(keep)] >= '5';
    n.digits.resize(static_cast<std::size_t>(keep));
    int i = keep - 1;
    while (up && i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') n.digits[static_cast<std::size_t>(i--)] = '0';
    // Reached when every kept digit was 9 or when none was kept. For 0.0005 with three fraction
    // digits, keep is 0, the 5 rounds up, and the new 1 with point -2 stands for 0.001.
    if (up && i < 0) {
        n.digits.insert(0, "1");
        ++n.point;
    } else if (up) {
        ++n.digits[static_cast<std::size_t>(i)];
    }
    dropTrailingZeros(n);
}

// Indexes outside the digits are valid and read as zero: negative ones are zeros between the point
// and the first digit, later ones are the trailing zeros that were dropped.
char digitAt(const Digits& n, int i)
{
    return i >= 0 && i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(i)] : '0';
}

// The fixed form, or nothing when the value is five or more characters too wide.
std::optional<std::string> referenceFixedForm(const NumericField& field, double value, bool isInteger)
{
    // Taken before rounding, so -0.0004 keeps its sign as "-0.000", while negative zero does not
    // compare below zero and gets none.
    const bool negative = value < 0;
    Digits n = expansionOf(std::fabs(value), isInteger);
    // The digits before the point plus the fraction digits reach exactly to the last written
    // place; for values below 0.1 the negative point lowers the count.
    keepSignificant(n, n.point + field.fractionDigits);
    std::string integer;
    for (int i = 0; i < n.point; ++i) {
        // Counts the digits still to come, not those written: 1234567 gets commas before the
        // digits with six and three left.
        if (field.grouping && i > 0 && (n.point - i) % 3 == 0) integer += ',';
        integer += digitAt(n, i);
    }
    if (integer.empty() && !field.hasPoint) integer = "0";
    const int needed = static_cast<int>(integer.size()) + (negative ? 1 : 0);
    const int excess = needed - field.integerPositions;
    if (excess >= 5) return std::nullopt;
    // The zero before the point is optional and only fills a free position: -0.25 gives "-0.250"
    // in four positions but "-.250" in one, where the sign has taken the place.
    const bool zeroBeforePoint = integer.empty() && excess < 0;
    // Up to four characters too many cost one "%" and the number is still written in full;
    // otherwise blanks fill the field, one fewer when the optional zero takes a position.
    std::string out = excess > 0 ? "%"
                                 : std::string(static_cast<std::size_t>(-excess - (zeroBeforePoint ? 1 : 0)), ' ');
    if (negative) out += '-';
    if (zeroBeforePoint) out += '0';
    out += integer;
    if (field.hasPoint) {
        out += '.';
        for (int i = 0; i < field.fractionDigits; ++i) out += digitAt(n, n.point + i);
    }
    return out;
}

// "%", a sign position, digits, the mask's point and fraction, "E", a sign and two digits,
// standing for the value to the digits it keeps.
void checkExponentialForm(const NumericField& field, double value, const std::string& text)
{
    require(text.size() > 2 && text[0] == '%' && (text[1] == ' ' || text[1] == '-'), "E form starts with % and a sign");
    require((text[1] == '-') == (value < 0), "E form's sign is the value's");
    const std::size_t e = text.find('E');
    // Two digits are enough here because the values come from a float or a 16-bit integer; a
    // larger double could need three.
    require(e != std::string::npos && e + 4 == text.size(), "E form ends with E and a two-digit exponent");
    require(text[e + 1] == '+' || text[e + 1] == '-', "the exponent has its sign");
    require(std::strchr("0123456789", text[e + 2]) && std::strchr("0123456789", text[e + 3]), "two exponent digits");
    const std::size_t point = text.find('.');
    require(field.hasPoint == (point != std::string::npos), "E form has a point when the mask has one");
    if (field.hasPoint)
        require(e - point - 1 == static_cast<std::size_t>(field.fractionDigits), "E form keeps the fraction digits");
    // One integer position goes to the sign, and at least one digit is kept: "##.###" keeps 1 + 3
    // = 4, "#" keeps 1.
    const int kept = std::max(std::max(field.integerPositions - 1, 0) + field.fractionDigits, 1);
    // Starts after the "%"; strtod itself skips the blank in the sign position.
    const double shown = std::strtod(text.c_str() + 1, nullptr);
    // Half a unit in the last of the kept digits is at most this share of the value: four digits
    // allow 0.0005 of it. The small extra term covers the cut to 16 digits and the conversion back
    // to double.
    const double tolerance = std::fabs(value) * (0.5 * std::pow(10.0, 1 - kept) + 1e-15);
    require(std::fabs(shown - value) <= tolerance, "E form stands for the value");
}

void checkNumericField(const NumericField& field, double value, bool isInteger)
{
    if (field.integerPositions + (field.hasPoint ? 1 + field.fractionDigits : 0) > kMaxFieldWidth) return;
    const std::string text = formatNumericField(field, value, isInteger);
    const std::optional<std::string> expected = referenceFixedForm(field, value, isInteger);
    if (expected) {
        require(text == *expected, "a numeric field is the reference's fixed form");
    } else {
        checkExponentialForm(field, value, text);
    }
}

// Gives the number of mask characters a part came from, not what it writes. Commas inside a
// numeric field are already counted in integerPositions.
std::size_t widthOf(const PicturePart& part)
{
    switch (part.kind) {
    case PicturePart::Kind::Literal: return part.literal.size();
    case PicturePart::Kind::Text: return 1;
    case PicturePart::Kind::Numeric:
        return static_cast<std::size_t>(part.numeric.integerPositions +
                                        (part.numeric.hasPoint ? 1 + part.numeric.fractionDigits : 0));
    }
    return 0;
}

void checkParse(std::string_view text, const PictureMask& mask)
{
    std::size_t width = 0;
    bool field = false;
    bool overlong = false;
    for (std::size_t i = 0; i < mask.parts.size(); ++i) {
        const PicturePart& part = mask.parts[i];
        width += widthOf(part);
        if (part.kind != PicturePart::Kind::Literal) field = true;
        if (part.kind == PicturePart::Kind::Numeric && widthOf(part) > kMaxFieldWidth) overlong = true;
        if (part.kind == PicturePart::Kind::Literal) {
            require(!part.literal.empty(), "no empty literal");
            require(i == 0 || mask.parts[i - 1].kind != PicturePart::Kind::Literal,
                    "neighbouring literals share a part");
        }
    }
    require(width == text.size(), "every mask character is in one part");
    require(field == mask.hasField, "hasField says whether there is a field");
    require(overlong == mask.hasOverlongField, "hasOverlongField says whether a field is over 24 characters");
}

// What one item writes: the literals before its field when none is pending, the field, the
// literals up to the next field or the end. Nothing when the item's kind does not suit the field.
std::optional<std::string> expectedItem(const PictureMask& mask, std::size_t& next, bool& pending,
                                        const PictureItem& item)
{
    // Keeps next and pending as its own model of the cursor, and changes them only when the item
    // is accepted. The mask must have a field, or the search for one runs past the last part. With
    // "# #" the first item writes its digit and the blank and leaves next at 2; the second writes
    // only its digit and returns to the start.
    std::string out;
    std::size_t part = pending ? next : 0;
    for (; !pending && mask.parts[part].kind == PicturePart::Kind::Literal; ++part) out += mask.parts[part].literal;
    const PicturePart& field = mask.parts[part];
    if (field.kind == PicturePart::Kind::Text) {
        if (!std::holds_alternative<std::string_view>(item)) return std::nullopt;
        out += std::get<std::string_view>(item);
    } else if (const auto* single = std::get_if<float>(&item)) {
        if (!std::isfinite(*single)) return std::nullopt;
        out += formatNumericField(field.numeric, *single, false);
    } else if (const auto* integer = std::get_if<std::int16_t>(&item)) {
        out += formatNumericField(field.numeric, *integer, true);
    } else {
        return std::nullopt;
    }
    for (++part; part < mask.parts.size() && mask.parts[part].kind == PicturePart::Kind::Literal; ++part)
        out += mask.parts[part].literal;
    // The loop stops either at another field, which then waits for the next item, or at the end,
    // after which the mask starts over.
    pending = part < mask.parts.size();
    next = pending ? part : 0;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string maskText = input.ConsumeRandomLengthString(64);
    const PictureMask mask = parsePicture(maskText);
    checkParse(maskText, mask);

    std::vector<std::string> texts;
    // A loop turn adds at most one text, so the vector does not reallocate and the views into its
    // strings stay valid.
    texts.reserve(kMaxItems);
    PictureCursor cursor;
    std::size_t next = 0;
    bool pending = false;
    for (int i = 0; i < kMaxItems && input.remaining_bytes() > 0; ++i) {
        PictureItem item;
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            // Raw bits reach infinities, NaN and subnormal values as well as ordinary numbers.
            const auto bits = input.ConsumeIntegral<std::uint32_t>();
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            item = value;
            if (std::isfinite(value)) {
                // Tries the value in each numeric field of the mask, not just the one the cursor
                // has reached.
                for (const PicturePart& part : mask.parts)
                    if (part.kind == PicturePart::Kind::Numeric) checkNumericField(part.numeric, value, false);
            }
            break;
        }
        case 1: {
            const auto value = input.ConsumeIntegral<std::int16_t>();
            item = value;
            for (const PicturePart& part : mask.parts)
                if (part.kind == PicturePart::Kind::Numeric) checkNumericField(part.numeric, value, true);
            break;
        }
        default:
            texts.push_back(input.ConsumeRandomLengthString(32));
            item = std::string_view(texts.back());
            break;
        }
        try {
            const std::string written = formatPicture(mask, cursor, item);
            // Has to come before expectedItem, which relies on the mask having a field.
            require(mask.hasField && !mask.hasOverlongField, "a mask without a usable field refuses every item");
            const std::optional<std::string> expected = expectedItem(mask, next, pending, item);
            require(expected.has_value(), "an item that does not suit its field is refused");
            require(written == *expected, "an item writes the literals around its field");
        } catch (const FatalError& failure) {
            require(failure.place == FailurePlace::PictureFormat, "a picture failure is at PictureFormat");
            if (!mask.hasField || mask.hasOverlongField) {
                require(failure.error == RunError::IllegalFunctionCall, "no usable field is Illegal function call");
                // The model has not moved, so the next item can be tried against the same mask.
                continue;
            }
            const bool wrongKind = !expectedItem(mask, next, pending, item).has_value();
            require(wrongKind, "only an unsuitable item is refused");
            require(failure.error == RunError::TypeMismatch || failure.error == RunError::Overflow,
                    "an unsuitable item is Type mismatch, a non-finite number Overflow");
            // Leaves the item loop, since the switch has already ended.
            break;  // the statement is abandoned, as the fatal report abandons it
        }
    }
    return 0;
}
