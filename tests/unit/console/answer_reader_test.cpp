// Reading typed answers as numbers, integers and texts: the grammar, the faults shown to
// the user, and rounding of numbers of any length.
#include "console/answer_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brelko {
namespace {

// Feeds typed lines to the number, integer and text readers and compares both the fault and the
// value they return. Tables of named cases drive the loops, and the case name goes into the
// failure message. Faults are compared by the names that nameOf gives, so a failure shows words
// instead of numbers. A refused line must still carry a zero or empty value, which is why the
// tables compare the value after a fault too. Lines of more than 100000 characters check that
// distant digits and large exponents still count.
const char* nameOf(AnswerFault fault)
{
    // There is no default, so a compiler can warn about an enumerator without a case; such a value
    // would come out as "?".
    switch (fault) {
    case AnswerFault::None: return "None";
    case AnswerFault::Unreadable: return "Unreadable";
    case AnswerFault::Overflow: return "Overflow";
    case AnswerFault::TypeMismatch: return "TypeMismatch";
    }
    return "?";
}

// One typed line with its expected outcome; value is 0 wherever fault is not None.
struct NumberCase {
    const char* name;
    std::string line;
    AnswerFault fault;
    float value;
};

TEST(ReadNumberAnswer, Table)
{
    const float denormal = std::numeric_limits<float>::denorm_min();
    // Nothing typed, a lone sign or a lone point reads as 0, not as a fault. The characters % and
    // & ask for a whole number, judged by value and not by spelling: 12.0% is 12 and 1E3% is 1000,
    // but 15E-1% is 1.5 and a type mismatch. Whole numbers out of range overflow instead: 40000%
    // exceeds 32767. Blanks are dropped only around the answer, so a blank before the type
    // character is refused.
    const NumberCase cases[] = {
        {"blanks around", "  2.5  ", AnswerFault::None, 2.5f},
        {"tabs around", "\t2.5\t", AnswerFault::None, 2.5f},
        {"empty", "", AnswerFault::None, 0},
        {"blank", "   ", AnswerFault::None, 0},
        {"integer", "42", AnswerFault::None, 42},
        {"negative", "-3.75", AnswerFault::None, -3.75f},
        {"plus sign", "+3", AnswerFault::None, 3},
        {"leading point", ".5", AnswerFault::None, 0.5f},
        {"trailing point", "5.", AnswerFault::None, 5},
        {"exponent E", "1.5E3", AnswerFault::None, 1500},
        {"exponent e", "1.5e3", AnswerFault::None, 1500},
        {"exponent D", "25D-1", AnswerFault::None, 2.5f},
        {"exponent d", "25d+1", AnswerFault::None, 250},
        {"single precision rounding", "0.1", AnswerFault::None, 0.1f},
        {"29000000", "29000000", AnswerFault::None, 29000000.0f},
        {"sign alone", "-", AnswerFault::None, 0},
        {"plus alone", "+", AnswerFault::None, 0},
        {"point alone", ".", AnswerFault::None, 0},
        {"signed point", "-.", AnswerFault::None, 0},
        {"exponent letter without digits", "1e", AnswerFault::None, 1},
        {"exponent sign without digits", "1e+", AnswerFault::None, 1},
        {"negative zero is zero", "-0", AnswerFault::None, 0},
        {"type !", "2.5!", AnswerFault::None, 2.5f},
        {"type #", "2.5# ", AnswerFault::None, 2.5f},
        {"type % integer", "12%", AnswerFault::None, 12},
        {"type % alone", "%", AnswerFault::None, 0},
        {"type % with zero fraction", "12.0%", AnswerFault::None, 12},
        {"type % with exponent", "1E3%", AnswerFault::None, 1000},
        {"type & wide", "100000&", AnswerFault::None, 100000},
        {"largest single", "3.4e38", AnswerFault::None, 3.4e38f},
        {"negative largest single", "-3.4e38", AnswerFault::None, -3.4e38f},
        {"denormal", "1e-40", AnswerFault::None, 1e-40f},
        {"smallest denormal", "1.4e-45", AnswerFault::None, denormal},
        {"underflow to zero", "1e-50", AnswerFault::None, 0},
        {"negative underflow", "-1e-50", AnswerFault::None, 0},
        {"huge negative exponent", "1e-99999999999999999999", AnswerFault::None, 0},
        {"zero with huge exponent", "0e99999999999999999999", AnswerFault::None, 0},
        {"beyond single", "1e39", AnswerFault::Overflow, 0},
        {"beyond single negative", "-1e39", AnswerFault::Overflow, 0},
        {"rounds down to largest", "3.4028235e38", AnswerFault::None, std::numeric_limits<float>::max()},
        {"rounds up to infinity", "3.4028236e38", AnswerFault::Overflow, 0},
        {"huge exponent", "1e99999999999999999999", AnswerFault::Overflow, 0},
        {"fraction with %", "1.5%", AnswerFault::TypeMismatch, 0},
        {"small fraction with %", "15E-1%", AnswerFault::TypeMismatch, 0},
        {"fraction with &", "0.5&", AnswerFault::TypeMismatch, 0},
        {"% beyond 16 bits", "40000%", AnswerFault::Overflow, 0},
        {"& beyond 32 bits", "2147483648&", AnswerFault::Overflow, 0},
        {"comma and second number", "2.5,3", AnswerFault::Unreadable, 0},
        {"letters after number", "12abc", AnswerFault::Unreadable, 0},
        {"word", "abc", AnswerFault::Unreadable, 0},
        {"blank inside", "1 000", AnswerFault::Unreadable, 0},
        {"two points", "1.2.3", AnswerFault::Unreadable, 0},
        {"two signs", "--1", AnswerFault::Unreadable, 0},
        {"exponent without mantissa", "E5", AnswerFault::Unreadable, 0},
        {"two type characters", "1%%", AnswerFault::Unreadable, 0},
        {"blank before type", "1 %", AnswerFault::Unreadable, 0},
        {"hexadecimal", "&H10", AnswerFault::Unreadable, 0},
        {"comma alone", ",", AnswerFault::Unreadable, 0},
    };
    for (const NumberCase& c : cases) {
        const NumberAnswer answer = readNumberAnswer(c.line);
        // EXPECT and not ASSERT, so that one failing row does not hide the rows after it.
        EXPECT_STREQ(nameOf(answer.fault), nameOf(c.fault)) << c.name;
        // The comparison is exact, so the nearest float is required. The largest float is about
        // 3.40282347e38 and rounding reaches infinity from about 3.40282357e38: 3.4028235e38 is
        // still accepted, 3.4028236e38 overflows.
        EXPECT_EQ(answer.value, c.value) << c.name;
        // -0.0f == 0.0f holds, so the comparison above cannot see a negative zero. The sign bit is
        // tested for lines such as -0, a lone minus and -1e-50.
        EXPECT_FALSE(std::signbit(answer.value) && answer.value == 0) << c.name << ": negative zero";
    }
}

struct IntegerCase {
    const char* name;
    std::string line;
    AnswerFault fault;
    // Sixteen bits hold -32768 to 32767, and the table reaches both ends.
    std::int16_t value;
};

TEST(ReadIntegerAnswer, Table)
{
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14. The range applies after
    // rounding, so 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and fits.
    // Rounding must use the typed digits and not a float made from them: as floats, 0.5000000001
    // is 0.5 and would give 0 instead of 1, and 32767.4999999 is 32767.5 and would overflow. A
    // line like 40000& suits its type character but still exceeds the 16-bit result.
    const IntegerCase cases[] = {
        {"plain", "15", AnswerFault::None, 15},
        {"blanks", "  7  ", AnswerFault::None, 7},
        {"empty", "", AnswerFault::None, 0},
        {"largest", "32767", AnswerFault::None, 32767},
        {"smallest", "-32768", AnswerFault::None, -32768},
        {"half to even down", "12.5", AnswerFault::None, 12},
        {"half to even up", "13.5", AnswerFault::None, 14},
        {"negative half", "-12.5", AnswerFault::None, -12},
        {"negative half up", "-13.5", AnswerFault::None, -14},
        {"half below one", "0.5", AnswerFault::None, 0},
        {"above half", "12.51", AnswerFault::None, 13},
        {"just above half", "0.5000000001", AnswerFault::None, 1},
        {"below half", "12.49999", AnswerFault::None, 12},
        {"tiny", "0.0001", AnswerFault::None, 0},
        {"exponent", "1E3", AnswerFault::None, 1000},
        {"negative exponent", "125E-1", AnswerFault::None, 12},
        {"exact near limit", "32767.4999999", AnswerFault::None, 32767},
        {"half of smallest", "-32768.5", AnswerFault::None, -32768},
        {"type %", "12%", AnswerFault::None, 12},
        {"type !", "2.5!", AnswerFault::None, 2},
        {"too big", "40000", AnswerFault::Overflow, 0},
        {"too small", "-32769", AnswerFault::Overflow, 0},
        {"rounds over", "32767.5", AnswerFault::Overflow, 0},
        {"beyond single", "1e39", AnswerFault::Overflow, 0},
        {"huge", "1e99999999999999999999", AnswerFault::Overflow, 0},
        {"% with fraction", "1.5%", AnswerFault::TypeMismatch, 0},
        {"& in range but beyond 16 bits", "40000&", AnswerFault::Overflow, 0},
        {"comma", "1,2", AnswerFault::Unreadable, 0},
        {"letters", "12abc", AnswerFault::Unreadable, 0},
    };
    for (const IntegerCase& c : cases) {
        const IntegerAnswer answer = readIntegerAnswer(c.line);
        EXPECT_STREQ(nameOf(answer.fault), nameOf(c.fault)) << c.name;
        EXPECT_EQ(answer.value, c.value) << c.name;
    }
}

// 1 + 2^-24 lies exactly halfway between 1 and the next single-precision value; a 1 far
// beyond it decides the rounding, so every digit must count.
const std::string kHalfwayAboveOne = "1.000000059604644775390625";

TEST(ReadNumberAnswer, VeryLongNumbersRoundCorrectly)
{
    // Long enough to put the deciding digit far beyond what a float or double can hold.
    const std::string zeros(100000, '0');
    // This is 1 + 2^-23. An exact tie between it and 1 goes to 1, whose last significand bit is
    // even.
    const float next = std::nextafter(1.0f, 2.0f);
    // In two rows digits and exponent cancel out: a point, 100000 zeros and a 1 make 10^-100001,
    // which e100001 brings back to 1. Either part alone is far outside float range, so overflow or
    // underflow may be decided only from both together.
    const NumberCase cases[] = {
        {"exact half goes to even", kHalfwayAboveOne + zeros, AnswerFault::None, 1.0f},
        {"far digit breaks the tie", kHalfwayAboveOne + zeros + "1", AnswerFault::None, next},
        {"leading zeros and exponent", "0." + zeros + "1e100001", AnswerFault::None, 1.0f},
        {"many integer digits", "1" + zeros + "e-100000", AnswerFault::None, 1.0f},
        {"many integer digits overflow", "1" + zeros, AnswerFault::Overflow, 0},
    };
    for (const NumberCase& c : cases) {
        const NumberAnswer answer = readNumberAnswer(c.line);
        EXPECT_STREQ(nameOf(answer.fault), nameOf(c.fault)) << c.name;
        EXPECT_EQ(answer.value, c.value) << c.name;
    }
}

TEST(ReadIntegerAnswer, VeryLongNumbersRoundExactly)
{
    const std::string zeros(100000, '0');
    // Zeros after the half leave it an exact tie, so it still goes to the even 12.
    EXPECT_EQ(readIntegerAnswer("12.5" + zeros).value, 12);
    // The last digit lifts the number just above the half, so 13 is right although the 1 stands
    // 100001 places after the 5.
    EXPECT_EQ(readIntegerAnswer("12.5" + zeros + "1").value, 13);
    // The digits make 1.25 times 10^-100001; e100002 turns that into 12.5, a tie that goes to 12.
    EXPECT_EQ(readIntegerAnswer("0." + zeros + "125e100002").value, 12);
    EXPECT_EQ(readIntegerAnswer("1" + zeros).fault, AnswerFault::Overflow);
}

struct TextCase {
    const char* name;
    std::string line;
    AnswerFault fault;
    std::string value;
};

TEST(ReadTextAnswer, Table)
{
    // Quotes count only at the start of the text, so 5" bar keeps its mark. Inside quotes commas
    // and outer blanks stay, and a missing closing quote is accepted, with the rest of the line as
    // the text. After a closing quote only blanks may follow. Outside quotes a comma refuses the
    // whole line, even at its end.
    const TextCase cases[] = {
        {"word", "Yes", AnswerFault::None, "Yes"},
        {"blanks around", " y ", AnswerFault::None, "y"},
        {"tab before", "\ty", AnswerFault::None, "y"},
        {"case kept", "sMiTh", AnswerFault::None, "sMiTh"},
        {"inner blanks kept", "A 36  steel  ", AnswerFault::None, "A 36  steel"},
        {"empty", "", AnswerFault::None, ""},
        {"blank", "    ", AnswerFault::None, ""},
        {"quoted with comma", "\"Smith, John\"", AnswerFault::None, "Smith, John"},
        {"quoted keeps blanks", "  \"  a b  \"  ", AnswerFault::None, "  a b  "},
        {"quote without end", "\"Smith, John", AnswerFault::None, "Smith, John"},
        {"empty quotes", "\"\"", AnswerFault::None, ""},
        {"lone quote", "\"", AnswerFault::None, ""},
        {"quote inside text", "5\" bar", AnswerFault::None, "5\" bar"},
        {"not ASCII", "Stahl \xC3\x9C", AnswerFault::None, "Stahl \xC3\x9C"},
        {"comma", "Smith, John", AnswerFault::Unreadable, ""},
        {"trailing comma", "Smith,", AnswerFault::Unreadable, ""},
        {"comma alone", ",", AnswerFault::Unreadable, ""},
        {"text after closing quote", "\"a\"b", AnswerFault::Unreadable, ""},
        {"comma after closing quote", "\"a\",b", AnswerFault::Unreadable, ""},
        {"second quoted text", "\"a\" \"b\"", AnswerFault::Unreadable, ""},
    };
    for (const TextCase& c : cases) {
        const TextAnswer answer = readTextAnswer(c.line);
        EXPECT_STREQ(nameOf(answer.fault), nameOf(c.fault)) << c.name;
        // A refused line must give an empty text, not the part read before the comma or the
        // closing quote.
        EXPECT_EQ(answer.value, c.value) << c.name;
    }
}

}  // namespace
}  // namespace brelko
