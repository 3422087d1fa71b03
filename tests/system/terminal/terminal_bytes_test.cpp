// What the program costs the terminal in bytes, counted at the pseudo-terminal: one typed
// character, the screen table of 1 to 200, and the whole table road against the screens the
// user saw on it. Each figure is printed as "figure: ..." for bench/terminal_bytes.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

constexpr std::size_t kTypedCharacterLimit = 16;
constexpr std::size_t kTableScreenLimit = 6000;
constexpr std::size_t kRoadFactorLimit = 3;

void figure(const std::string& what, std::size_t bytes)
{
    std::cout << "figure: " << what << ": " << bytes << " bytes\n";
}

// The bytes of the screen as seen: each row's text without trailing blanks, and its line end.
std::size_t visibleBytes(const PtyTerminal& t)
{
    std::size_t bytes = 0;
    for (const std::string& row : t.screen()) bytes += row.size() + 1;
    return bytes;
}

TEST(TerminalBytes, OneTypedCharacterAtAPrompt)
{
    PtyTerminal t({BRELKO42_BINARY});
    ASSERT_TRUE(testing::reachNamePrompt(t));
    t.pump(50ms);
    std::size_t most = 0;
    std::string typed;
    for (char c : std::string("A36/Grade-36,steel")) {
        const std::size_t before = t.bytesReceived();
        t.type(std::string(1, c));
        typed += c;
        ASSERT_TRUE(t.waitForRow(9, std::string(15, ' ') + typed));
        t.pump(20ms);
        most = std::max(most, t.bytesReceived() - before);
    }
    figure("one typed character at a prompt, most", most);
    EXPECT_LE(most, kTypedCharacterLimit);
}

TEST(TerminalBytes, TableRoadAndItsScreenOf1To200)
{
    PtyTerminal t({BRELKO42_BINARY});
    // What had been received, and the visible bytes of the screens seen, when each text was shown.
    struct Seen {
        std::size_t received = 0;
        std::size_t visible = 0;
    };
    std::map<std::string, Seen> seenAt;
    std::size_t visible = 0;
    testing::RoadWalk counting;
    counting.atEachStep = [&](const testing::RoadStep& step, std::string_view) {
        t.pump(50ms);
        visible += visibleBytes(t);
        seenAt[step.shown] = {t.bytesReceived(), visible};
    };
    ASSERT_TRUE(testing::walkRoad(t,
                                  {
                                      {"Written by Quennard, PE", "x"},
                                      {"Enter Material Name / Specification", "A36\r"},
                                      {"Modulus of elasticity", "29000000\r"},
                                      {"Yield strength", "36000\r"},
                                      {"Are Values Correct", "Y\r"},
                                      {"single column solution", "T\r"},
                                      {"Enter lowest value", "1\r"},
                                      {"Enter highest value", "200\r"},
                                      {"Print hard copy", "N\r"},
                                      {"Enter choice by number", "2\r"},
                                  },
                                  counting));
    ASSERT_EQ(t.waitExit(), std::optional<int>(0));
    const std::size_t title = seenAt["Written by Quennard, PE"].received;
    const std::size_t titleVisible = seenAt["Written by Quennard, PE"].visible;
    const std::size_t table = seenAt["Print hard copy"].received - seenAt["Enter highest value"].received;
    const std::size_t total = t.bytesReceived();

    figure("the screen table of 1 to 200", table);
    figure("the title", title);
    figure("the whole table road", total);
    figure("the screens seen on it", visible);
    figure("the road without the title", total - title);
    figure("its screens without the title", visible - titleVisible);
    EXPECT_LE(table, kTableScreenLimit);
    EXPECT_LE(total, kRoadFactorLimit * visible);
}

}  // namespace
}  // namespace brelko
