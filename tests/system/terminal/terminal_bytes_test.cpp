// What the program costs the terminal in bytes, counted at the pseudo-terminal: one typed
// character, the screen table of 1 to 200, and the whole table road against the screens the
// user saw on it. Each figure is printed as "figure: ..." for bench/terminal_bytes.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "support/pty_terminal.hpp"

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

void reachNamePrompt(PtyTerminal& t)
{
    ASSERT_TRUE(t.waitFor("AISC Column Formula"));
    t.type("x");
    ASSERT_TRUE(t.waitForRow(7, "               Enter Material Name / Specification"));
    t.pump(50ms);
}

TEST(TerminalBytes, OneTypedCharacterAtAPrompt)
{
    PtyTerminal t({BRELKO42_BINARY});
    reachNamePrompt(t);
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
    std::size_t visible = 0;
    const auto waitAndCount = [&](const char* text) {
        ASSERT_TRUE(t.waitFor(text)) << text;
        t.pump(50ms);
        visible += visibleBytes(t);
    };
    waitAndCount("Written by Quennard, PE");
    const std::size_t title = t.bytesReceived();
    const std::size_t titleVisible = visible;
    t.type("x");
    waitAndCount("Enter Material Name / Specification");
    const std::pair<const char*, const char*> steps[] = {
        {"A36\r", "Modulus of elasticity"}, {"29000000\r", "Yield strength"}, {"36000\r", "Are Values Correct"},
        {"Y\r", "single column solution"}, {"T\r", "Enter lowest value"}, {"1\r", "Enter highest value"},
    };
    for (const auto& [keys, text] : steps) {
        t.type(keys);
        waitAndCount(text);
    }
    const std::size_t beforeTable = t.bytesReceived();
    t.type("200\r");
    waitAndCount("Print hard copy");
    const std::size_t table = t.bytesReceived() - beforeTable;
    t.type("N\r");
    waitAndCount("Enter choice by number");
    t.type("2\r");
    ASSERT_EQ(t.waitExit(), std::optional<int>(0));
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
