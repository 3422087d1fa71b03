// The quick reading of plainly written numbers against the prompts' answer reader, bit for
// bit, over numbers of every length and point position; and the texts it leaves to that reader.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "batch/plain_number.hpp"
#include "console/answer_reader.hpp"

namespace brelko {
namespace {

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// A plain number: a sign or none, 1 to 19 digits (zeros weighted up at both ends), a point
// anywhere or nowhere.
std::string plainText(std::mt19937& random)
{
    std::string text;
    const int sign = static_cast<int>(random() % 4);
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    const int digits = 1 + static_cast<int>(random() % 19);
    const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
    for (int i = 0; i < digits; ++i) {
        if (i == point) text += '.';
        const bool zero = random() % 3 == 0;
        text += zero ? '0' : static_cast<char>('0' + random() % 10);
    }
    if (point == digits) text += '.';
    return text;
}

TEST(PlainNumber, GivesTheAnswerReadersValueBitForBit)
{
    std::mt19937 random(7);
    int quick = 0;
    for (int i = 0; i < 300000; ++i) {
        const std::string text = plainText(random);
        const std::optional<float> plain = readPlainNumber(text);
        if (!plain) continue;
        ++quick;
        const NumberAnswer answer = readNumberAnswer(text);
        ASSERT_EQ(answer.fault, AnswerFault::None) << text;
        ASSERT_EQ(bitsOf(*plain), bitsOf(answer.value)) << text << ": " << *plain << " against " << answer.value;
    }
    // Most of them take the quick reading, or the comparison above says little.
    EXPECT_GT(quick, 100000);
}

TEST(PlainNumber, ValuesOfASchedule)
{
    for (const char* text :
         {"29000", "29000000", "36",  "50",    "1",  "0.65", "2.1", "168",      "3.7",      "3.70", "120.000",
          "-0",    "0",        "0.0", "-12.5", "+7", ".5",   "5.",  "16777216", "16777217", "1e1"}) {
        const std::optional<float> plain = readPlainNumber(text);
        if (!plain) continue;
        EXPECT_EQ(bitsOf(*plain), bitsOf(readNumberAnswer(text).value)) << text;
    }
    EXPECT_EQ(bitsOf(*readPlainNumber("-0")), bitsOf(0.0f)) << "a negative zero is +0";
}

TEST(PlainNumber, LeavesEveryOtherFormToTheAnswerReader)
{
    for (const char* text : {"",
                             "-",
                             "+",
                             ".",
                             "-.",
                             " 1",
                             "1 ",
                             "1e5",
                             "1E5",
                             "1d2",
                             "1.5!",
                             "2%",
                             "1.2.3",
                             "0x10",
                             "1,5",
                             "12345678901234567890",
                             "0.00000000001",
                             "100000000000",
                             "nan",
                             "inf"}) {
        EXPECT_FALSE(readPlainNumber(text).has_value()) << "\"" << text << "\"";
    }
}

// The reading a word at a time, of texts lying in a buffer with padding after them as a plain
// record's fields do, takes what the reading above takes and gives its bits: every text of
// up to eight characters made of digits, a point, a sign and a few other bytes, and longer ones.
TEST(PlainNumber, TheReadingInAWordIsTheSameReading)
{
    std::mt19937 random(11);
    const std::string alphabet = "0123456789012345678901234567890123456789...+-e x\x7F\xC3,";
    int quick = 0;
    for (int i = 0; i < 300000; ++i) {
        const std::size_t length = 1 + random() % (i % 10 == 0 ? 12 : 8);
        std::string padded;
        for (std::size_t k = 0; k < length; ++k) padded += alphabet[random() % alphabet.size()];
        const std::string text = padded;
        padded += "9.9.9.9.";  // bytes a word read may take past the text
        float inWord = -1;
        float plain = -1;
        const bool readInWord = readPlainNumberInWord(std::string_view(padded.data(), length), inWord);
        const bool read = readPlainNumber(text, plain);
        ASSERT_EQ(readInWord, read) << "\"" << text << "\"";
        if (!read) continue;
        ++quick;
        ASSERT_EQ(bitsOf(inWord), bitsOf(plain)) << "\"" << text << "\"";
    }
    EXPECT_GT(quick, 50000);
}

}  // namespace
}  // namespace brelko
