// Names and identifications as JSON strings: each escape, alone and inside a text that also
// holds characters beyond ASCII (which takes the character-by-character way), and bytes that
// are not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "batch/json_text.hpp"

namespace brelko {
namespace {

TEST(JsonText, EveryEscapeOnBothWays)
{
    const struct {
        const char* name;
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "A36 steel", "\"A36 steel\""},
        {"empty", "", "\"\""},
        {"double quote", "8\" pipe", "\"8\\\" pipe\""},
        {"backslash", "a\\b", "\"a\\\\b\""},
        {"backspace, form feed", "a\bb\fc", "\"a\\bb\\fc\""},
        {"new line, return, tab", "a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"other controls",
         std::string("a\x01"
                     "b\x1f"
                     "c\x00",
                     6),
         "\"a\\u0001b\\u001fc\\u0000\""},
        {"DEL stays", "a\x7f", "\"a\x7f\""},
        {"beyond ASCII", "B\xc3\xbcro", "\"B\xc3\xbcro\""},
        {"beyond ASCII with a double quote", "\xc3\xa9\"", "\"\xc3\xa9\\\"\""},
        {"beyond ASCII with a backslash", "\xc3\xa9\\", "\"\xc3\xa9\\\\\""},
        {"beyond ASCII with a tab and a new line", "\xc3\xa9\t\n", "\"\xc3\xa9\\t\\n\""},
        {"beyond ASCII with a control", "\xc3\xa9\x02", "\"\xc3\xa9\\u0002\""},
        {"not UTF-8",
         "a\xff"
         "b",
         "\"a\xef\xbf\xbd"
         "b\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json) << c.name;
        std::string appended = "[";
        appendJsonString(appended, c.text);
        EXPECT_EQ(appended, "[" + c.json) << c.name << ": appended";
    }
}

}  // namespace
}  // namespace brelko
