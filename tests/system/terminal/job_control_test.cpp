// The program stopped and continued as a shell's job: while it is stopped the shell has the
// terminal and puts its own modes back; once continued, the program's modes and its screen
// are there again, whether it stopped itself (SIGTSTP, Ctrl-Z) or was stopped (SIGSTOP).
#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"

namespace brelko {
namespace {

using namespace std::chrono_literals;

TEST(JobControl, AfterAStopAndAContinueTheModesAndTheScreenAreBack)
{
    const struct {
        const char* name;
        int stop;
    } cases[] = {{"SIGTSTP", SIGTSTP}, {"SIGSTOP", SIGSTOP}};
    for (const auto& c : cases) {
        testing::PtyOptions options;
        options.env = {"BRELKO42_PRINTER=/dev/null", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
        testing::PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(testing::reachReviewMenu(t)) << c.name;
        const std::string programModes = t.slaveStty();
        ASSERT_NE(programModes, t.initialStty()) << c.name;
        t.signal(c.stop);
        t.pump(200ms);
        t.setInitialModes();
        const std::size_t before = t.bytesReceived();
        t.signal(SIGCONT);
        t.pump(500ms);
        EXPECT_EQ(t.slaveStty(), programModes) << c.name << ": the program's modes again";
        const std::string sentAfter = t.rawOutput().substr(before);
        EXPECT_NE(sentAfter.find("Enter  -R-  to rerun"), std::string::npos) << c.name << ": the screen drawn again";
        t.type("E2\r");
        EXPECT_EQ(t.waitExit(5s), std::optional<int>(0)) << c.name;
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << c.name;
    }
}

}  // namespace
}  // namespace brelko
