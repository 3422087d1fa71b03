// Faults found by fuzzing, each kept as the input that showed it.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"

namespace brelko {
namespace {

using testing::PtyTerminal;
using namespace std::chrono_literals;

// The row with the replacement characters taken out, so that a malformed byte may be shown as
// U+FFFD or dropped.
std::string withoutReplacements(std::string row)
{
    const std::string replacement = "\xef\xbf\xbd";
    for (std::size_t at = row.find(replacement); at != std::string::npos; at = row.find(replacement))
        row.erase(at, replacement.size());
    return row;
}

// Terminal bytes typed in one burst with a malformed UTF-8 sequence: ncurses' wide-character
// reading dropped the whole burst, Enter included, so the keys typed after the bad byte were
// lost until the keyboard was silent for a poll.
TEST(Regression, KeysTypedAfterAMalformedByteAreKept)
{
    const struct {
        const char* name;
        const char* typed;
    } cases[] = {
        {"a lead byte before a letter",
         "\xc3"
         "A36\r"},
        {"a byte that never starts a character",
         "A\xff"
         "36\r"},
        {"a lone continuation byte",
         "A3\x80"
         "6\r"},
    };
    for (const auto& c : cases) {
        PtyTerminal t({BRELKO42_BINARY});
        ASSERT_TRUE(testing::walkRoad(t,
                                      {
                                          {"AISC Column Formula", "x"},
                                          {"Enter Material Name / Specification", c.typed},
                                      }))
            << c.name;
        EXPECT_TRUE(t.waitFor("Modulus of elasticity", 2s)) << c.name << ": Enter was lost\n" << t.screenText();
        EXPECT_EQ(withoutReplacements(t.row(9)), "               A36") << c.name;
    }
}

}  // namespace
}  // namespace brelko
