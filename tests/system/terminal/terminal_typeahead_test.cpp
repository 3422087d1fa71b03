// Keys that arrive together at the real binary in a pseudo-terminal (a paste, fast typing):
// the screen ends exactly as when the same keys are typed one at a time, and the beeps of the
// keys refused meanwhile ring once.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::reachNamePrompt;
using namespace std::chrono_literals;

PtyOptions plainTerminal()
{
    PtyOptions options;
    options.env = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "BRELKO42_PRINTER=/dev/null"};
    return options;
}

std::size_t bellsIn(std::string_view bytes)
{
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\a'));
}

struct TogetherCase {
    const char* name;
    std::vector<std::string> keys;  // each the bytes of one key
    std::size_t bellsOneByOne;      // the refused keys, each a beep when typed alone
};

std::vector<std::string> letters(int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.emplace_back(1, static_cast<char>('a' + i % 26));
    return keys;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const TogetherCase kTogetherCases[] = {
    {"a line past its 255 characters", letters(262), 7},
    {"editing keys among letters",
     concat(letters(30), {"\x1b[H", "X", "\x1b[2~", "YZ", "\x1b[F", "\x7f", "\x1b[1;5D", "\x1b[3~"}), 0},
    {"control keys that beep", concat(letters(5), {"\x01", "\x02", "\x05", "q"}), 3},
    {"a wrap at column 80 and back", concat(letters(66), {"\x7f", "\x7f", "w"}), 0},
};

void PrintTo(const TogetherCase& c, std::ostream* os) { *os << c.name; }

class KeysTogether : public ::testing::TestWithParam<TogetherCase> {};

TEST_P(KeysTogether, EndAsTypedOneByOneWithOneBell)
{
    const TogetherCase& c = GetParam();
    PtyTerminal alone({BRELKO42_BINARY}, plainTerminal());
    ASSERT_TRUE(reachNamePrompt(alone)) << c.name;
    const std::size_t aloneFrom = alone.rawOutput().size();
    for (const std::string& key : c.keys) {
        // Each key is answered (an echo, a cursor move or a beep) before the next is typed, so
        // that a slow run cannot let two of them arrive together.
        const std::size_t before = alone.bytesReceived();
        alone.type(key);
        for (int tries = 0; tries < 400 && alone.bytesReceived() == before; ++tries) alone.pump(5ms);
        alone.pump(3ms);
    }
    alone.pump();
    EXPECT_EQ(bellsIn(alone.rawOutput().substr(aloneFrom)), c.bellsOneByOne) << c.name;

    PtyTerminal together({BRELKO42_BINARY}, plainTerminal());
    ASSERT_TRUE(reachNamePrompt(together)) << c.name;
    const std::size_t togetherFrom = together.rawOutput().size();
    std::string all;
    for (const std::string& key : c.keys) all += key;
    together.type(all);
    together.pump();
    EXPECT_EQ(together.screen(), alone.screen()) << c.name;
    EXPECT_EQ(together.cursor(), alone.cursor()) << c.name;
    EXPECT_EQ(bellsIn(together.rawOutput().substr(togetherFrom)), c.bellsOneByOne > 0 ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Paste, KeysTogether, ::testing::ValuesIn(kTogetherCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace brelko
