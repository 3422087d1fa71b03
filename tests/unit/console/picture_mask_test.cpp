// Picture masks: parsing into fields, rendering of numbers and texts, rounding, overflow
// forms, reuse of a mask by several items, and the failures raised when an item meets a mask.
// The fixed-point shortcut is checked against the renderer as first written, which takes every
// value through its 16-digit decimal expansion.
#include "console/picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/run_error.hpp"

namespace brelko {
namespace {

// Everything a statement writes when its items go through one mask in turn.
std::string renderItems(std::string_view maskText, const std::vector<PictureItem>& items)
{
    // The mask is parsed once and a single cursor goes along with all items, so each item takes up
    // the mask where the one before left it. With no items the result is empty, even if the mask
    // has literals.
    const PictureMask mask = parsePicture(maskText);
    PictureCursor cursor;
    std::string out;
    for (const PictureItem& item : items) out += formatPicture(mask, cursor, item);
    return out;
}

// One mask with the items that pass through it and the whole text they must give together,
// literals included.
struct RenderCase {
    const char* name;
    const char* mask;
    std::vector<PictureItem> items;
    std::string expected;
};

// Compares every row and goes on after a failure; the message names both row and mask, as many
// rows share a mask.
void expectRows(const std::vector<RenderCase>& rows)
{
    for (const RenderCase& row : rows) {
        EXPECT_EQ(renderItems(row.mask, row.items), row.expected) << row.name << " through \"" << row.mask << "\"";
    }
}

using I16 = std::int16_t;
using Text = std::string_view;

TEST(PictureTest, WorkedResults)
{
    // A number too wide for its positions is written in full behind "%", not cut: 12345.6 needs
    // five digits where the mask has four. The minus sign takes a position too, so -12.5 overflows
    // "##". In "twice" the mask starts again for the second number, and the trailing blanks of the
    // first come between them.
    expectRows({
        {"2.5", "####.###   ", {2.5f}, "   2.500   "},
        {"120", "####.###   ", {120.0f}, " 120.000   "},
        {"0.75", "####.###   ", {0.75f}, "   0.750   "},
        {"-3.25", "####.###   ", {-3.25f}, "  -3.250   "},
        {"12345.6", "####.###   ", {12345.6f}, "%12345.600   "},
        {"23/12", "##.###   ", {23.0f / 12.0f}, " 1.917   "},
        {"-12.5", "##.###   ", {-12.5f}, "%-12.500   "},
        {"21456.78", "########    ", {21456.78f}, "   21457    "},
        {"0", "########    ", {0.0f}, "       0    "},
        {"29,000,000", "##,###,###    ", {29000000.0f}, "29,000,000    "},
        {"1,000", "##,###,###    ", {1000.0f}, "     1,000    "},
        {"36,000", " ##,###", {36000.0f}, " 36,000"},
        {"100,000", " ##,###", {100000.0f}, " %100,000"},
        {"5", "          ###   ", {I16{5}}, "            5   "},
        {"1.6667", "      #.###  ", {1.6667f}, "      1.667  "},
        {"Short", " & ", {Text{"Short"}}, " Short "},
        {"Slender", "     & ", {Text{"Slender"}}, "     Slender "},
        {"twice", "####.###   ", {1.0f, 120.0f}, "   1.000    120.000   "},
    });
}

// Each mask the program uses, with a value of the kind it carries.
TEST(PictureTest, SystemMasks)
{
    // The "seven texts" row runs the one-field mask "&" seven times; the empty text uses up its
    // turn and adds nothing.
    expectRows({
        {"Fa", "####.###   ", {21.456f}, "  21.456   "},
        {"E", "########    ", {29000.0f}, "   29000    "},
        {"FS", "##.###   ", {1.8797f}, " 1.880   "},
        {"Fy", "########   ", {36000.0f}, "   36000   "},
        {"E psi", "##,###,###    ", {29000000.0f}, "29,000,000    "},
        {"Fy psi", " ##,###", {50000.0f}, " 50,000"},
        {"KL/r", "          ###   ", {I16{120}}, "          120   "},
        {"Scr", "   ######  ", {21456.78f}, "    21457  "},
        {"ratio", "      #.###  ", {0.866f}, "      0.866  "},
        {"row", "     ######  ", {I16{200}}, "        200  "},
        {"label", " & ", {Text{"Slender"}}, " Slender "},
        {"seven texts", "&", {Text{"a"}, Text{"b"}, Text{""}, Text{"dd"}, Text{"e"}, Text{"f"}, Text{"g"}}, "abddefg"},
        {"type", "     & ", {Text{"Short"}}, "     Short "},
    });
}

TEST(PictureTest, RoundingOnTheHeldValue)
{
    // Rounding works on the value the float holds, not on the decimal in the source: 4.0005f is a
    // little above the half and goes up, 2.0005f a little below and goes down. A carry can add a
    // digit, so 99.9996 becomes 100.000 and overflows two positions. The last row shows where the
    // digits stop: after 16 significant ones zeros follow.
    expectRows({
        {"carry into a third integer digit", "##.###", {99.9996f}, "%100.000"},
        {"carry into a second integer digit", "#.###", {9.9996f}, "%10.000"},
        {"4.0005 held above the half", "#.###", {4.0005f}, "4.001"},
        {"2.0005 held below the half", "#.###", {2.0005f}, "2.000"},
        {"0.0625 held exactly", "#.###", {0.0625f}, "0.063"},
        {"0.0005 rounds up from no kept digit", "#.###", {0.0005f}, "0.001"},
        {"rounds to zero", "#.###", {0.0004f}, "0.000"},
        {"rounds to zero, no point", "########", {0.4f}, "       0"},
        {"rounds up to one, no point", "########", {0.5f}, "       1"},
        {"negative rounding to zero keeps its sign", "##.###", {-0.0004f}, "-0.000"},
        {"negative zero is written as zero", "#.###", {-0.0f}, "0.000"},
        {"half of an integer rounds away from zero", "####", {-2.5f}, "  -3"},
        {"fraction rounded on the held value", "#.##########", {0.1f}, "0.1000000015"},
        {"fraction beyond the 16 digits", "#.####################", {0.1f}, "0.10000000149011610000"},
    });
}

TEST(PictureTest, SignsAndValuesBelowOne)
{
    // The zero before the point is written only if a position is free for it. In "#.###" the minus
    // takes the only one, so -0.25 gives "-.250" without a "%". A mask without a point has no
    // fraction to show, so its zero cannot be left out, and -0.4 in "#" overflows as "%-0".
    expectRows({
        {"-0.25 with room for the zero", "####.###", {-0.25f}, "  -0.250"},
        {"-0.25 in one position", "#.###", {-0.25f}, "-.250"},
        {"-0.5 in one position", "#.###", {-0.5f}, "-.500"},
        {"below one, no integer positions", ".##", {0.5f}, ".50"},
        {"above one, no integer positions", ".##", {1.5f}, "%1.50"},
        {"negative below one, no point, one position", "#", {-0.4f}, "%-0"},
        {"smallest integer", "######", {I16{-32768}}, "-32768"},
        {"smallest integer one short", "#####", {I16{-32768}}, "%-32768"},
        {"largest integer", "#####", {I16{32767}}, "32767"},
    });
}

TEST(PictureTest, Grouping)
{
    // Commas count as positions, in the mask and in the number. "##,###,###" has ten, and
    // 123,456,784 takes eleven, hence the "%". In the same way "-1,000" just fills the six of
    // "##,###".
    expectRows({
        {"3 digits", "##,###,###", {999.0f}, "       999"},
        {"4 digits", "##,###,###", {1000.0f}, "     1,000"},
        {"6 digits", "##,###,###", {999999.0f}, "   999,999"},
        {"7 digits", "##,###,###", {1234567.0f}, " 1,234,567"},
        {"9 digits overflow", "##,###,###", {123456784.0f}, "%123,456,784"},
        {"negative 4 digits", "##,###", {-1000.0f}, "-1,000"},
        {"with a fraction", "#,###.##", {1234.5f}, "1,234.50"},
        {"integer", " ##,###", {I16{32000}}, " 32,000"},
    });
}

TEST(PictureTest, ExponentialForm)
{
    // The initializers are the integer positions, the point, the fraction digits and the grouping,
    // as in the mask "##,###,###".
    const NumericField grouped10{10, false, 0, true};
    // In full, 1E12 with commas takes 17 characters, seven more than the field has, and from five
    // more on the exponential form is used. One of the ten positions goes to the sign and nine
    // hold digits; the 13-digit number then leaves an exponent of 13 - 9 = 4.
    EXPECT_EQ(formatNumericField(grouped10, 1e12, false), "% 100000000E+04") << "double 1E12";
    EXPECT_EQ(formatNumericField(NumericField{2, false, 0, false}, 1e200, false), "% 1E+200")
        << "an exponent of three digits";
    // The last two rows stand on either side of the limit in a one-position field: -12345 needs
    // six characters, five too many, and turns exponential, while 12345 is four too many and is
    // written in full. The "negative exponent" row has 22 places for a 21-digit number, so the
    // exponent is 21 - 22 = -1.
    expectRows({
        {"single 1E12", "##,###,###", {1e12f}, "% 999999996E+03"},
        {"negative single 1E12", "##,###,###    ", {-1e12f}, "%-999999996E+03    "},
        {"with a fraction", "##.###", {123456789.0f}, "% 1.235E+08"},
        {"carry in the mantissa", "##", {9999999.0f}, "% 1E+07"},
        {"one position keeps one digit", "#", {I16{-32768}}, "%-3E+04"},
        {"negative exponent", "###,###,###,###,###,###", {-1e20f}, "%-1000000020040877000000E-01"},
        {"five beyond the field", "#", {I16{-12345}}, "%-1E+04"},
        {"four beyond the field stays in full", "#", {I16{12345}}, "%12345"},
    });
}

TEST(PictureTest, MaskReuseAndCursor)
{
    // Each item writes its field and the literals up to the next field: " 1  ", then "ab ", then "
    // 2|". The fourth item finds the mask at its end and starts again with " 3  ".
    EXPECT_EQ(renderItems("##  & ##|", {I16{1}, Text{"ab"}, I16{2}, I16{3}}), " 1  ab  2| 3  ")
        << "two numeric fields and a text field, then the mask again";

    const PictureMask mask = parsePicture(" ##,###");
    PictureCursor cursor;
    EXPECT_EQ(formatPicture(mask, cursor, 36000.0f), " 36,000");
    // With no field left to fill, the cursor is back at the start, which is why the next call
    // writes the leading blank once more.
    EXPECT_FALSE(cursor.fieldPending) << "a one-field mask ends after each item";
    EXPECT_EQ(formatPicture(mask, cursor, 1000.0f), "  1,000") << "the literal before the field again";

    // appendPicture adds to a string that already has content, so "row:" must still stand in
    // front.
    std::string line = "row:";
    const PictureMask threeFields = parsePicture("##  & ##|");
    PictureCursor appending;
    for (const PictureItem& item : std::vector<PictureItem>{I16{1}, Text{"ab"}, I16{2}, I16{3}}) {
        appendPicture(line, threeFields, appending, item);
    }
    EXPECT_EQ(line, "row: 1  ab  2| 3  ") << "appended to what the line holds";

    const PictureMask twoFields = parsePicture("# #");
    PictureCursor middle;
    // The blank between the fields comes out with the first item, not with the second.
    EXPECT_EQ(formatPicture(twoFields, middle, I16{1}), "1 ");
    EXPECT_TRUE(middle.fieldPending) << "the second field waits for the next item";
    EXPECT_EQ(formatPicture(twoFields, middle, I16{2}), "2");
    EXPECT_FALSE(middle.fieldPending);
}

TEST(PictureTest, MaskGrammar)
{
    // A point or comma belongs to a field only where the field goes on after it. In "##. " a blank
    // follows, so the point is text. In "#.#,#" the comma comes after the point and ends the
    // field: 1.25 gives "1.3", the comma is copied, and 2 goes to a second field. The 24-character
    // row is the longest field allowed; one more character is among the failures below.
    expectRows({
        {"point without a digit after it is a literal", "##. ", {I16{5}}, " 5. "},
        {"comma before a field is a literal", ",##", {I16{5}}, ", 5"},
        {"comma after a field is a literal", "##,", {I16{5}}, " 5,"},
        {"comma after the point is a literal", "#.#,#", {1.25f, 2.0f}, "1.3,2"},
        {"a field of 24 characters is allowed", "######################.#", {1.0f}, std::string(21, ' ') + "1.0"},
        {"other characters are literals", "x#*", {I16{7}}, "x7*"},
        {"UTF-8 literals pass through", "é#→", {I16{7}}, "é7→"},
        {"long literals and a long text",
         "                    &                 ",
         {Text{"a text of more than sixteen characters"}},
         std::string(20, ' ') + "a text of more than sixteen characters" + std::string(17, ' ')},
    });

    const PictureMask mask = parsePicture("  ##,###.## & ");
    // Stops here on another count, since the lines below index up to part 4.
    ASSERT_EQ(mask.parts.size(), 5u);
    EXPECT_EQ(mask.parts[0].literal, "  ");
    const NumericField& field = mask.parts[1].numeric;
    // Five digit places and the comma, which counts as a position.
    EXPECT_EQ(field.integerPositions, 6);
    EXPECT_TRUE(field.hasPoint);
    EXPECT_EQ(field.fractionDigits, 2);
    EXPECT_TRUE(field.grouping);
    EXPECT_EQ(mask.parts[2].literal, " ");
    EXPECT_EQ(mask.parts[3].kind, PicturePart::Kind::Text);
    EXPECT_EQ(mask.parts[4].literal, " ");
}

// The items go through the mask in turn; the last one fails.
struct FailureCase {
    const char* name;
    const char* mask;
    std::vector<PictureItem> items;
    RunError expected;
};

TEST(PictureTest, Failures)
{
    // The limit of 24 covers the whole field: in the fifth row two places, the point and 22
    // fraction digits make 25. The last row checks that the kind is compared with the waiting
    // field, not with the first: the second integer meets "&" after "##" took the first.
    const std::vector<FailureCase> rows = {
        {"empty mask", "", {1.0f}, RunError::IllegalFunctionCall},
        {"no field", "   ", {Text{"x"}}, RunError::IllegalFunctionCall},
        {"no field, only a point", " . ", {I16{1}}, RunError::IllegalFunctionCall},
        {"25 integer positions", "#########################", {1.0f}, RunError::IllegalFunctionCall},
        {"25 with point and fraction", "##.######################", {1.0f}, RunError::IllegalFunctionCall},
        {"text into a numeric field", "###", {Text{"x"}}, RunError::TypeMismatch},
        {"single into a text field", " & ", {1.0f}, RunError::TypeMismatch},
        {"integer into a text field", "&", {I16{1}}, RunError::TypeMismatch},
        {"the pending second field is a text field", "## &", {I16{1}, I16{2}}, RunError::TypeMismatch},
    };
    for (const FailureCase& row : rows) {
        // Stands outside the try block on purpose: a faulty mask has to parse without an
        // exception, and the failure must come when an item meets it.
        const PictureMask mask = parsePicture(row.mask);
        PictureCursor cursor;
        // All items but the last are expected to pass; an exception from one of them would leave
        // the test as an error.
        for (std::size_t i = 0; i + 1 < row.items.size(); ++i) formatPicture(mask, cursor, row.items[i]);
        try {
            formatPicture(mask, cursor, row.items.back());
            ADD_FAILURE() << row.name << ": no failure";
        } catch (const FatalError& failure) {
            EXPECT_EQ(failure.error, row.expected) << row.name;
            // The place is checked as well, so the same error code raised elsewhere does not
            // count.
            EXPECT_EQ(failure.place, FailurePlace::PictureFormat) << row.name;
        }
    }
}

// --- The shortcut against the decimal expansion ----------------------------------------------

// The numeric field as first written: the 16-digit expansion (exact digits for an integer),
// then half away from zero on those digits. Kept unchanged as the oracle for the shortcut.
namespace reference {

// Stands for 0.digits times ten to the power of pointPosition: "12345" with 2 is 12.345, and "5"
// with -1 is 0.05. The digits carry no trailing zeros, and zero is the empty string with position
// 0.
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;
};

void dropTrailingZeros(DecimalDigits& number)
{
    const auto last = number.digits.find_last_not_of('0');
    // A string of zeros only has no last digit to keep and is erased from the start.
    number.digits.erase(last == std::string::npos ? 0 : last + 1);
    // Gives zero a single form, whatever power it had before.
    if (number.digits.empty()) number.pointPosition = 0;
}

DecimalDigits significantDigits(double magnitude)
{
    DecimalDigits number;
    // Zero has no leading digit to scale by, so it stays the empty number.
    if (magnitude == 0.0) return number;
    char text[32];
    // One digit before the point and 15 after it make the 16 significant digits. 21.5 becomes
    // "2.150000000000000e+01".
    const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15).ptr;
    const std::string_view expansion(text, static_cast<std::size_t>(end - text));
    const std::size_t e = expansion.find('e');
    number.digits = expansion.substr(0, 1);
    // Takes what lies between the point at index 1 and the 'e', so the digits follow each other
    // without the point.
    number.digits += expansion.substr(2, e - 2);
    int exponent = 0;
    // from_chars reads a minus sign but refuses a plus sign, so "e+" is skipped whole and of "e-"
    // only the letter.
    const std::size_t exponentStart = e + (expansion[e + 1] == '+' ? 2 : 1);
    std::from_chars(expansion.data() + exponentStart, expansion.data() + expansion.size(), exponent);
    // The expansion has one digit before its point, while this form has none, hence the added one:
    // exponent 1 of 21.5 gives position 2.
    number.pointPosition = exponent + 1;
    dropTrailingZeros(number);
    return number;
}

// Writes every digit of a whole number, with no limit of 16. It expects a magnitude without a
// fraction, since a precision of 0 would round one away.
DecimalDigits exactDigits(double magnitude)
{
    DecimalDigits number;
    if (magnitude == 0.0) return number;
    // Enough for the 309 digits of the largest double.
    char text[320];
    const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, 0).ptr;
    number.digits.assign(text, end);
    // Taken before the zeros are dropped, because the count of digits is the size of the number:
    // 1200 ends as "12" with position 4.
    number.pointPosition = static_cast<int>(number.digits.size());
    dropTrailingZeros(number);
    return number;
}

// Keeps the first `count` digits and rounds the magnitude half up, which is half away from zero
// once the sign is put back.
void roundToSignificant(DecimalDigits& number, int count)
{
    if (count >= static_cast<int>(number.digits.size())) return;
    // A negative count means that even the first digit lies below the place that decides the
    // rounding: 0.00004 with three fraction digits has position -4 and count -1, so it is zero.
    if (count < 0) {
        number = {};
        return;
    }
    // With count 0 no digit is kept but the first one still decides: 0.0005 goes up and 0.0004
    // goes down.
    const bool roundUp = number.digits[static_cast<std::size_t>(count)] >= '5';
    number.digits.resize(static_cast<std::size_t>(count));
    if (roundUp) {
        int i = count - 1;
        // Passes the carry over the nines. 99.9996 cut to "99999" turns into zeros all the way,
        // and i ends at -1.
        for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i) {
            number.digits[static_cast<std::size_t>(i)] = '0';
        }
        if (i < 0) {
            // The carry went past the front, or no digit was kept: a new leading 1 makes the
            // number one place longer, so 99.9996 gets position 3 and 0.0005 becomes 0.001.
            number.digits.insert(number.digits.begin(), '1');
            ++number.pointPosition;
        } else {
            ++number.digits[static_cast<std::size_t>(i)];
        }
    }
    dropTrailingZeros(number);
}

// Any index outside the stored digits reads as zero. This gives the zeros that were dropped at the
// end and, for negative indices, those between the point and the first digit: 0.05 reads index -1
// as '0' and index 0 as '5'.
char digitAt(const DecimalDigits& number, int index)
{
    if (index < 0 || index >= static_cast<int>(number.digits.size())) return '0';
    return number.digits[static_cast<std::size_t>(index)];
}

// The digits before the point, or an empty string for a number below one; the caller decides
// whether a zero is written in its place.
std::string integerPart(const DecimalDigits& number, bool grouping)
{
    const int count = std::max(number.pointPosition, 0);
    std::string out;
    for (int i = 0; i < count; ++i) {
        // A comma goes wherever a multiple of three digits is still to come: with seven digits
        // before the second and the fifth, as in 1,234,567.
        if (grouping && i > 0 && (count - i) % 3 == 0) out += ',';
        out += digitAt(number, i);
    }
    return out;
}

// `firstIndex` is the digit just after the point; it is negative for numbers below 0.1, where
// digitAt supplies the zeros.
void appendFraction(std::string& out, const DecimalDigits& number, int firstIndex, int fractionDigits)
{
    out += '.';
    for (int i = 0; i < fractionDigits; ++i) out += digitAt(number, firstIndex + i);
}

// The number comes by value because it is rounded again here, to as many digits as the field has
// room for.
std::string exponentialForm(const NumericField& field, DecimalDigits number, bool negative)
{
    // One integer position is given up for the sign.
    int integerDigits = std::max(field.integerPositions - 1, 0);
    // A field such as "#" would be left with no digit at all, so it keeps one.
    if (integerDigits + field.fractionDigits == 0) integerDigits = 1;
    roundToSignificant(number, integerDigits + field.fractionDigits);

    std::string out = negative ? "%-" : "% ";
    for (int i = 0; i < integerDigits; ++i) out += digitAt(number, i);
    if (field.hasPoint) appendFraction(out, number, integerDigits, field.fractionDigits);

    // Read after the rounding, since a carry moves the point: 9999999 cut to one digit becomes 1
    // with position 8, which gives E+07.
    const int exponent = number.pointPosition - integerDigits;
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits; one of three is written as it is.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

std::string formatNumericField(const NumericField& field, double value, bool isInteger)
{
    // Negative zero is not below zero, so it gets no minus sign.
    const bool negative = value < 0.0;
    DecimalDigits number = isInteger ? exactDigits(std::fabs(value)) : significantDigits(std::fabs(value));
    // Kept for the exponential form, which must round the original digits; rounding the already
    // rounded ones could carry twice.
    const DecimalDigits unrounded = number;
    // The digits to keep are those before the point and the fraction: 21.456 in "##.###" keeps 2 +
    // 3 = 5.
    roundToSignificant(number, number.pointPosition + field.fractionDigits);

    std::string digits = integerPart(number, field.grouping);
    if (digits.empty() && !field.hasPoint) digits = "0";
    // The minus sign needs a position like any digit; the "%" is written on top and is not
    // counted.
    const int needed = static_cast<int>(digits.size()) + (negative ? 1 : 0);
    const int excess = needed - field.integerPositions;
    if (excess >= 5) return exponentialForm(field, unrounded, negative);

    std::string out;
    // A number below one gets its zero only if a position is left after the sign.
    const bool zeroBeforePoint = digits.empty() && excess < 0;
    if (excess > 0) {
        out += '%';
    } else {
        // The zero added later uses one of the free positions. For -0.25 in "####.###" three are
        // free, so two blanks come first, then "-0.250".
        out.append(static_cast<std::size_t>(-excess - (zeroBeforePoint ? 1 : 0)), ' ');
    }
    if (negative) out += '-';
    if (zeroBeforePoint) out += '0';
    out += digits;
    // Starts at the rounded number's point position, as a carry may have moved it.
    if (field.hasPoint) appendFraction(out, number, number.pointPosition, field.fractionDigits);
    return out;
}

}  // namespace reference

// The sanitizers make every call many times slower; they see a tenth of the values.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kValueScale = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner test stands on its own line because a compiler without __has_feature could not parse
// its argument, even behind a condition that is false.
constexpr int kValueScale = 10;
#else
constexpr int kValueScale = 1;
#endif
#else
constexpr int kValueScale = 1;
#endif

// Integer division, so counts should be multiples of ten to keep an exact tenth: 200,000 becomes
// 20,000.
constexpr int scaled(int count) { return count / kValueScale; }

// A mask with one numeric field, split into what the reference needs.
struct MaskUnderTest {
    // `text` serves the messages and `parsed` the code under test; `before`, `field` and `after`
    // let the test build the expected output around the reference, which formats the bare field.
    std::string text;
    PictureMask parsed;
    std::string before;
    NumericField field;
    std::string after;
};

MaskUnderTest maskUnderTest(const std::string& text)
{
    // The last three members start empty and are filled from the parsed parts below.
    MaskUnderTest mask{text, parsePicture(text), {}, {}, {}};
    bool fieldSeen = false;
    for (const PicturePart& part : mask.parsed.parts) {
        if (part.kind == PicturePart::Kind::Numeric) {
            // A second numeric field would overwrite the first, so the mask may have only one; a
            // text field has no place here either.
            mask.field = part.numeric;
            fieldSeen = true;
        } else {
            (fieldSeen ? mask.after : mask.before) += part.literal;
        }
    }
    return mask;
}

// The program's numeric masks, then fields at the limits of the shortcut: 11 fraction digits (the
// most it takes for a single) and 12 (where the 16-digit expansion can land on a half-point, so
// the exact path must be taken), grouping with a fraction, no integer position, and the
// exponential form of a one-position field.
std::vector<MaskUnderTest> masksUnderTest()
{
    std::vector<MaskUnderTest> masks;
    for (const char* text : {"####.###   ", "########    ", "##.###   ", "########   ", "##,###,###    ", " ##,###",
                             "          ###   ", "   ######  ", "      #.###  ", "     ######  ", "###.###########",
                             "###.############", "#,###.##", "#", ".##"}) {
        masks.push_back(maskUnderTest(text));
    }
    return masks;
}

std::string describe(float value)
{
    char text[64];
    // Nine significant digits tell any two floats apart, and the hexadecimal form shows the exact
    // value, which helps with numbers next to a half.
    std::snprintf(text, sizeof text, "%.9g (%a)", static_cast<double>(value), static_cast<double>(value));
    return text;
}

// The first mismatches of the shortcut's text against the reference's, one line each.
template <typename Value>
std::vector<std::string> mismatchesThrough(const MaskUnderTest& mask, const std::vector<Value>& values)
{
    std::vector<std::string> mismatches;
    for (const Value value : values) {
        // A new cursor for each value, so that each output starts with the mask's leading literal.
        PictureCursor cursor;
        const std::string written = formatPicture(mask.parsed, cursor, value);
        // Widening to double changes no value. The last argument sends integers through the exact
        // digits and floats through the 16-digit expansion.
        const std::string field =
            reference::formatNumericField(mask.field, static_cast<double>(value), std::is_integral_v<Value>);
        const std::string_view text(written);
        // The lengths are compared first: once they add up, the three pieces cannot overlap and
        // substr stays within the text. Comparing in place also avoids building the expected
        // string for each of the many matches.
        if (text.size() == mask.before.size() + field.size() + mask.after.size() && text.starts_with(mask.before) &&
            text.substr(mask.before.size(), field.size()) == field && text.ends_with(mask.after)) {
            continue;
        }
        mismatches.push_back(describe(static_cast<float>(value)) + " through \"" + mask.text + "\" wrote \"" + written +
                             "\", expected \"" + mask.before + field + mask.after + "\"");
        // Ten examples for a mask are enough to see a pattern; a broken shortcut would otherwise
        // fill the log.
        if (mismatches.size() == 10) break;
    }
    return mismatches;
}

// Every value through every mask, one mask a thread: the values run to millions of checks.
template <typename Value>
void expectSameAsReference(const std::vector<Value>& values, const char* family)
{
    // The threads refer to these masks and to `values`. The futures are declared later and so are
    // destroyed first, and a future from std::async waits for its thread, so both outlive the
    // work.
    const std::vector<MaskUnderTest> masks = masksUnderTest();
    std::vector<std::future<std::vector<std::string>>> perMask;
    for (const MaskUnderTest& mask : masks) {
        // The launch policy is needed: by default the call may be put off until get(), and the
        // masks would then run one after another.
        perMask.push_back(std::async(std::launch::async, [&mask, &values] { return mismatchesThrough(mask, values); }));
    }
    for (auto& mismatches : perMask) {
        // The threads only return text, and failures are reported here on the test's own thread.
        // get() also passes on an exception thrown in one of them.
        for (const std::string& mismatch : mismatches.get()) ADD_FAILURE() << family << ": " << mismatch;
    }
}

std::vector<float> withNegatives(std::vector<float> values)
{
    // The count is fixed beforehand because the vector grows in the loop, which would otherwise
    // not end. Indexing still works when push_back moves the elements.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
    return values;
}

// The float nearest to `point` and the `steps` floats on either side of it.
void addAround(std::vector<float>& values, double point, int steps)
{
    float value = static_cast<float>(point);
    // Goes down first so that the second loop can climb through the whole window: with one step it
    // adds the float below, the nearest one and the one above. It expects a positive point, as
    // "down" means towards zero.
    for (int i = 0; i < steps; ++i) value = std::nextafter(value, 0.0f);
    for (int i = 0; i <= 2 * steps; ++i, value = std::nextafter(value, std::numeric_limits<float>::infinity())) {
        values.push_back(value);
    }
}

TEST(PictureShortcutTest, RandomBitPatterns)
{
    std::mt19937 random(42);
    std::vector<float> values;
    // Loops on the size rather than a counter, since infinities and NaNs are thrown away and must
    // be replaced.
    while (values.size() < static_cast<std::size_t>(scaled(200'000))) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    expectSameAsReference(values, "random bits");
}

// Random bits cover mostly values that are far too large or round to zero; these are the
// values the fields write in full.
TEST(PictureShortcutTest, RandomValuesAThousandthToSixteenMillion)
{
    std::mt19937 random(7);
    // Drawing the exponent gives each doubling from 2^-10, about 0.001, to 2^24 = 16,777,216 the
    // same share. Drawing the value itself would give almost only large numbers.
    std::uniform_real_distribution<double> exponent(-10.0, 24.0);
    std::vector<float> values;
    for (int i = 0; i < scaled(200'000); ++i) values.push_back(static_cast<float>(std::exp2(exponent(random))));
    expectSameAsReference(withNegatives(values), "random in range");
}

TEST(PictureShortcutTest, AroundHalvesOfWholeNumbers)
{
    std::vector<float> values;
    // The float at the half and its two neighbours: one must round up, one down, and the half
    // itself away from zero.
    for (int k = 0; k < scaled(60'000); ++k) addAround(values, k + 0.5, 1);
    std::mt19937 random(3);
    // From 2^23 on floats are whole numbers, so k + 0.5 falls on a neighbouring integer there and
    // the values test the end of the range that has halves.
    std::uniform_int_distribution<int> large(60'000, 1 << 24);
    for (int i = 0; i < scaled(20'000); ++i) addAround(values, large(random) + 0.5, 1);
    expectSameAsReference(withNegatives(values), "k + 0.5");
}

TEST(PictureShortcutTest, AroundHalvesOfThousandths)
{
    std::vector<float> values;
    // The odd multiples of 0.0005 lie midway between thousandths: k = 0 gives 0.0005 and k = 2
    // gives 0.0025. Most have no exact float, so the nearest one falls on one side or the other,
    // which is what three fraction digits must get right.
    for (int k = 0; k < scaled(80'000); ++k) addAround(values, (2.0 * k + 1.0) / 2000.0, 1);
    std::mt19937 random(5);
    // Carries the same points on from 80 to 100,000, where floats lie further apart.
    std::uniform_int_distribution<int> large(80'000, 100'000'000);
    for (int i = 0; i < scaled(20'000); ++i) addAround(values, (2.0 * large(random) + 1.0) / 2000.0, 1);
    expectSameAsReference(withNegatives(values), "k / 1000 + 0.0005");
}

TEST(PictureShortcutTest, PowersOfTenAndWorkedValues)
{
    std::vector<float> values = {2.5f,
                                 120.0f,
                                 0.75f,
                                 12345.6f,
                                 23.0f / 12.0f,
                                 12.5f,
                                 21456.78f,
                                 0.0f,
                                 1000.0f,
                                 36000.0f,
                                 100000.0f,
                                 5.0f,
                                 1.6667f,
                                 99.9996f,
                                 9.9996f,
                                 4.0005f,
                                 2.0005f,
                                 0.0625f,
                                 0.0005f,
                                 0.0004f,
                                 0.4f,
                                 0.5f,
                                 0.25f,
                                 1e12f,
                                 123456789.0f,
                                 9999999.0f,
                                 1e20f,
                                 29000000.0f,
                                 31924.79f,
                                 1.831632f,
                                 17429.69f,
                                 11180.39f,
                                 1.916667f,
                                 5833.249f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min()};
    // From the smallest subnormal floats to the last power of ten a float can hold; 1E39 would
    // become infinite. Two floats on each side catch errors in the count of digits, which changes
    // just at these points.
    for (int exponent = -45; exponent <= 38; ++exponent) addAround(values, std::pow(10.0, exponent), 2);
    expectSameAsReference(withNegatives(values), "powers of ten and worked values");
}

TEST(PictureShortcutTest, EveryInteger)
{
    std::vector<std::int16_t> values;
    // The loop variable is an int because a 16-bit one could not pass 32767 and the loop would not
    // end.
    for (int value = std::numeric_limits<std::int16_t>::min(); value <= std::numeric_limits<std::int16_t>::max();
         value += kValueScale) {
        values.push_back(static_cast<std::int16_t>(value));
    }
    expectSameAsReference(values, "integers");
}

// formatNumericField also takes doubles: a widened single takes the shortcut, any other double
// (such as one a hair from a half) the exact path, and a whole double as an integer the shortcut.
TEST(PictureShortcutTest, DoublesOtherThanSingles)
{
    // The same fields as in the masks "####.###", "########", "##,###,###" and "#.###".
    const NumericField fields[] = {
        {4, true, 3, false}, {8, false, 0, false}, {10, false, 0, true}, {1, true, 3, false}};
    std::vector<double> values;
    for (int k = 0; k < scaled(20'000); ++k) {
        for (const double half : {(2.0 * k + 1.0) / 2000.0, k + 0.5}) {
            values.push_back(half);
            // One step below a half is what the 16-digit expansion cannot tell from the half: the
            // double just under 1.5 expands to 1.500000000000000 and is written as 2 without a
            // fraction. The exact path has to give the same answer.
            values.push_back(std::nextafter(half, 0.0));
            // The target 1e9 lies above every half used here, so this step goes up.
            values.push_back(std::nextafter(half, 1e9));
        }
    }
    int mismatches = 0;
    for (const NumericField& field : fields) {
        for (const double value : values) {
            for (const bool isInteger : {false, true}) {
                // An integer input must be whole; the factor takes it far beyond 16 bits, up to
                // about 2E10, and some of these overflow the fields. Halves below one become 0.
                const double input = isInteger ? std::trunc(value) * 1e6 : value;
                const std::string written = formatNumericField(field, input, isInteger);
                const std::string expected = reference::formatNumericField(field, input, isInteger);
                if (written == expected) continue;
                ADD_FAILURE() << input << (isInteger ? " as an integer" : "") << " wrote \"" << written
                              << "\", expected \"" << expected << "\"";
                // The limit of ten counts over all fields and ends the whole test.
                if (++mismatches == 10) return;
            }
        }
    }
}

}  // namespace
}  // namespace brelko
