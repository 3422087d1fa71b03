// UTF-8 at its edges: each form's first and last character, the overlong forms (the leads C0
// and C1 among them), surrogates, code points beyond U+10FFFF and cut sequences; and a long
// name beyond ASCII on paper, where the lines are counted in characters, not bytes.
#include <gtest/gtest.h>

#include <string>

#include "console/utf8.hpp"
#include "support/scripted_console.hpp"

namespace brelko {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

TEST(Utf8, EachFormsEdgesAndEveryBadByteAsOneReplacement)
{
    const struct {
        const char* name;
        std::string bytes;
        std::u32string characters;
    } cases[] = {
        {"the last of one byte", "\x7f", U"\x7f"},
        {"the lead C0 with the smallest continuation", "\xc0\x80", {kBad, kBad}},
        {"the lead C0 with the largest continuation", "\xc0\xbf", {kBad, kBad}},
        {"the lead C1 with the smallest continuation", "\xc1\x80", {kBad, kBad}},
        {"the lead C1 with the largest continuation", "\xc1\xbf", {kBad, kBad}},
        {"the first of two bytes", "\xc2\x80", U"\u0080"},
        {"the last of two bytes", "\xdf\xbf", U"\u07ff"},
        {"an overlong form of three bytes", "\xe0\x9f\xbf", {kBad, kBad, kBad}},
        {"the first of three bytes", "\xe0\xa0\x80", U"\u0800"},
        {"the last before the surrogates", "\xed\x9f\xbf", U"\ud7ff"},
        {"the first surrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
        {"the last surrogate", "\xed\xbf\xbf", {kBad, kBad, kBad}},
        {"the first after the surrogates", "\xee\x80\x80", U"\ue000"},
        {"the last of three bytes", "\xef\xbf\xbf", U"\uffff"},
        {"an overlong form of four bytes", "\xf0\x8f\xbf\xbf", {kBad, kBad, kBad, kBad}},
        {"the first of four bytes", "\xf0\x90\x80\x80", U"\U00010000"},
        {"the last code point", "\xf4\x8f\xbf\xbf", U"\U0010ffff"},
        {"beyond the last code point", "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"the lead F5", "\xf5\x80\x80\x80", {kBad, kBad, kBad, kBad}},
        {"the lead FF",
         "A\xff"
         "B",
         {U'A', kBad, U'B'}},
        {"a continuation alone",
         "\x80"
         "A",
         {kBad, U'A'}},
        {"a sequence cut by a letter",
         "\xe2\x82"
         "A",
         {kBad, kBad, U'A'}},
        {"a sequence cut by the end", "A\xf0\x9f\x98", {U'A', kBad, kBad, kBad}},
        {"a lead after a lead", "\xc3\xc3\xa9", {kBad, U'\u00e9'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << c.name;
        const bool allValid = c.characters.find(kBad) == std::u32string::npos;
        if (allValid) {
            EXPECT_EQ(encodeUtf8(c.characters), c.bytes) << c.name;
        }
    }
}

// "é" repeated: two bytes on paper for one character in the line's count.
std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Utf8, APrintedReportCountsALongNameBeyondAsciiInCharacters)
{
    const std::string name = repeated("\xc3\xa9", 200);
    const std::string id = repeated("\xe2\x82\xac", 30);  // 30 euro signs, three bytes each
    testing::ScriptedRun run;
    run.keys.type(" ");
    run.keys.line(name);
    run.keys.line("29000000");
    run.keys.line("36000");
    run.keys.line("Y");
    run.keys.line("C");
    run.keys.line(id);
    run.keys.line("Y");
    run.keys.line("1");
    run.keys.line("120");
    run.keys.line("2");
    run.keys.line("Y");
    run.keys.type(" P");
    run.run();
    const std::string printed = testing::withUnixLineEnds(run.printer.bytes);
    // The identification fits after its label; the name does not, so it starts a line of its
    // own and runs on in lines of 80 characters.
    const std::string expected = "    Column Identification:  " + id + "\n" + "    Material:  \n" +
                                 repeated("\xc3\xa9", 80) + "\n" + repeated("\xc3\xa9", 80) + "\n" +
                                 repeated("\xc3\xa9", 40) + "\n";
    EXPECT_NE(printed.find(expected), std::string::npos) << printed;
}

}  // namespace
}  // namespace brelko
