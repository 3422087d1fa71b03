// Picture masks: parsing into fields, rendering of numbers and texts, rounding, overflow
// forms, reuse of a mask by several items, and the failures raised when an item meets a mask.
#include "console/picture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_error.hpp"

namespace brelko {
namespace {

// Everything a statement writes when its items go through one mask in turn.
std::string renderItems(std::string_view maskText, const std::vector<PictureItem>& items)
{
    const PictureMask mask = parsePicture(maskText);
    // One cursor serves all the items, so each continues at the field where the one before it
    // stopped.
    PictureCursor cursor;
    std::string out;
    for (const PictureItem& item : items) out += formatPicture(mask, cursor, item);
    return out;
}

// The name appears only in the failure message; expected is a std::string so that a row can build
// long runs of blanks.
struct RenderCase {
    const char* name;
    const char* mask;
    std::vector<PictureItem> items;
    std::string expected;
};

// Uses EXPECT, so a row with a wrong result does not keep the later rows from being checked.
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
    // Blanks after the last "#" are literals and follow the number even when it overflows: 12345.6
    // needs five integer positions where "####.###" has four, so it becomes "%12345.600" and the
    // three blanks still come after it. Commas take up positions too, which is why 29,000,000
    // exactly fills the ten of "##,###,###".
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
    // In the row of seven texts, "&" ends after each item and starts again for the next, so the
    // texts join without a gap and the empty one adds nothing.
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
        {"seven texts", "&", {Text{"a"}, Text{"b"}, Text{""}, Text{"dd"}, Text{"e"}, Text{"f"}, Text{"g"}},
         "abddefg"},
        {"type", "     & ", {Text{"Short"}}, "     Short "},
    });
}

TEST(PictureTest, RoundingOnTheHeldValue)
{
    // The last two rows use 0.1f, held as 0.10000000149011611…: ten fraction digits round it to
    // 0.1000000015, while twenty go past the 16 significant digits, and the places after those are
    // filled with zeros.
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

// The sign takes an integer position, and the zero before the point is written only when a
// position is left over. Without a point in the mask the zero is required, so -0.4 in "#" needs
// two characters and overflows to "%-0".
TEST(PictureTest, SignsAndValuesBelowOne)
{
    // The magnitude of -32768 does not fit in 16 bits, so its sign cannot be removed in the item's
    // own type. It needs six characters, which makes five positions one too few.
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
    // Commas are placed by the digits of the number, and a number too short for one gets a blank
    // there: 999 is preceded by seven blanks in ten positions. Nine digits with two commas need
    // eleven, one more than the mask has, so the result starts with "%".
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

// The exponential form begins when the number, with its sign and commas, is five or more
// characters too wide. In "#", 12345 is four over and stays in full, while -12345 is five over and
// changes form.
TEST(PictureTest, ExponentialForm)
{
    // These two call the field formatter directly with doubles, since a float cannot hold 1E200
    // and holds 1E12 only as 999999995904, which is what the first row below shows.
    const NumericField grouped10{10, false, 0, true};
    EXPECT_EQ(formatNumericField(grouped10, 1e12, false), "% 100000000E+04") << "double 1E12";
    EXPECT_EQ(formatNumericField(NumericField{2, false, 0, false}, 1e200, false), "% 1E+200")
        << "an exponent of three digits";
    // One integer position is set aside for the sign and the others hold digits, without commas:
    // ten positions give nine digits, and the exponent makes up the rest. The exponent can be
    // negative when the mask offers more digits than the number has: -1e20 has 21 digits and the
    // mask keeps 22, hence E-01. Digits after the sixteenth are zeros. In "##" the one kept digit
    // of 9999999 rounds up to ten, so the mantissa becomes 1 and the exponent 7.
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
    // The first item writes " 1" and the two blanks after it, the text "ab" and one blank, the
    // third " 2" and the bar. The mask is then used up, so the fourth begins it again and stops
    // before the text field.
    EXPECT_EQ(renderItems("##  & ##|", {I16{1}, Text{"ab"}, I16{2}, I16{3}}), " 1  ab  2| 3  ")
        << "two numeric fields and a text field, then the mask again";

    const PictureMask mask = parsePicture(" ##,###");
    PictureCursor cursor;
    EXPECT_EQ(formatPicture(mask, cursor, 36000.0f), " 36,000");
    EXPECT_FALSE(cursor.fieldPending) << "a one-field mask ends after each item";
    EXPECT_EQ(formatPicture(mask, cursor, 1000.0f), "  1,000") << "the literal before the field again";

    // Literals after a field are written with that field's item, so the blank comes out with the 1
    // and the second item adds only its digit.
    const PictureMask twoFields = parsePicture("# #");
    PictureCursor middle;
    EXPECT_EQ(formatPicture(twoFields, middle, I16{1}), "1 ");
    EXPECT_TRUE(middle.fieldPending) << "the second field waits for the next item";
    EXPECT_EQ(formatPicture(twoFields, middle, I16{2}), "2");
    EXPECT_FALSE(middle.fieldPending);
}

TEST(PictureTest, MaskGrammar)
{
    // A point or comma belongs to a field only where the mask can continue as a number: in "#.#,#"
    // the comma ends the first field, so there are two fields and each takes one item, 1.25
    // rounding to 1.3. The field of 22 positions, a point and one digit is exactly 24 characters,
    // the widest that is accepted.
    expectRows({
        {"point without a digit after it is a literal", "##. ", {I16{5}}, " 5. "},
        {"comma before a field is a literal", ",##", {I16{5}}, ", 5"},
        {"comma after a field is a literal", "##,", {I16{5}}, " 5,"},
        {"comma after the point is a literal", "#.#,#", {1.25f, 2.0f}, "1.3,2"},
        {"a field of 24 characters is allowed", "######################.#", {1.0f},
         std::string(21, ' ') + "1.0"},
        {"other characters are literals", "x#*", {I16{7}}, "x7*"},
        {"UTF-8 literals pass through", "é#→", {I16{7}}, "é7→"},
    });

    const PictureMask mask = parsePicture("  ##,###.## & ");
    // Stops the test on a wrong count, because the lines below index the parts.
    ASSERT_EQ(mask.parts.size(), 5u);
    EXPECT_EQ(mask.parts[0].literal, "  ");
    const NumericField& field = mask.parts[1].numeric;
    // The comma counts as a position: five "#" and one comma.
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
    // Masks with no field or with a field over 24 characters are refused whatever the item is; the
    // point and fraction count towards that width. The other rows have a usable mask and an item
    // of the wrong kind. In the last one the first integer is accepted and leaves the cursor at
    // "&", so the second integer meets a text field.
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
        const PictureMask mask = parsePicture(row.mask);
        PictureCursor cursor;
        // Runs outside the try block, so a failure raised by an earlier item is not mistaken for
        // the expected one and ends the test instead. Comparing i + 1 avoids subtracting from an
        // unsigned size.
        for (std::size_t i = 0; i + 1 < row.items.size(); ++i) formatPicture(mask, cursor, row.items[i]);
        try {
            formatPicture(mask, cursor, row.items.back());
            // Reached only when the call above returns without throwing.
            ADD_FAILURE() << row.name << ": no failure";
        } catch (const FatalError& failure) {
            EXPECT_EQ(failure.error, row.expected) << row.name;
            EXPECT_EQ(failure.place, FailurePlace::PictureFormat) << row.name;
        }
    }
}

}  // namespace
}  // namespace brelko
