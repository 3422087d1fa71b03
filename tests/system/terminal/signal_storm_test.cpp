// The real binary in a pseudo-terminal, sent SIGTERM, SIGHUP or SIGINT at a random moment of a
// single-column road that prints twice to a file: whatever the moment, the terminal gets its
// modes back with the cursor shown, and the file holds the start of the full printout, never
// a torn or repeated line end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::readFile;
using testing::withCrLf;

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 100;
constexpr unsigned kSeed = 20240607;
const char* const kEndRow = "                                  End";

// Title, material, a column, the result, two printings, the closing menu and its end.
const testing::Road kRoad = testing::joined(testing::joined(
                                                {
                                                    {"AISC Column Formula", "x"},
                                                    {"Enter Material Name / Specification", "A36\r"},
                                                    {"Modulus of elasticity", "29000000\r"},
                                                    {"Yield strength", "36000\r"},
                                                },
                                                testing::columnC1Entry()),
                                            {
                                                {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                                                {"Enter  -P-  to print", "PPE"},
                                                {"Enter choice by number", "2\r"},
                                                {.shown = kEndRow, .row = 12},
                                            });

PtyOptions printingTo(const std::string& path)
{
    PtyOptions options;
    options.env = {"BRELKO42_PRINTER=" + path};
    options.alternateScreen = false;
    return options;
}

std::string signalName(int signo)
{
    switch (signo) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "SIGINT";
    }
}

// Types the road, each step once its screen is shown, until the deadline; fails when the
// deadline came first.
::testing::AssertionResult typeRoadUntil(PtyTerminal& t, Clock::time_point deadline)
{
    testing::RoadWalk walk;
    walk.deadline = deadline;
    return testing::walkRoad(t, kRoad, walk);
}

// The closing prompt empties the keys typed during its pause, and when that pause ends cannot
// be seen from here: a key goes again each while until one ends the run or `limit` passes.
void answerClosingPrompt(PtyTerminal& t, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    do {
        t.type("k");
    } while (!t.waitExit(250ms).has_value() && Clock::now() < deadline);
}

TEST(SignalStorm, WholeRoadWithoutASignalPrintsTwice)
{
    const std::string printer = ::testing::TempDir() + "storm_calibration.txt";
    std::remove(printer.c_str());
    PtyTerminal t({BRELKO42_BINARY}, printingTo(printer));
    ASSERT_TRUE(typeRoadUntil(t, Clock::now() + 20s));
    EXPECT_EQ(t.waitExit(), std::optional<int>(0));
    EXPECT_EQ(readFile(printer), withCrLf(testing::readGolden("report_first_then_again.txt")));
}

TEST(SignalStorm, SignalAtARandomMomentLeavesTheTerminalAndAPrefixOfThePrintout)
{
    const std::string full = withCrLf(testing::readGolden("report_first_then_again.txt"));
    const std::string printer = ::testing::TempDir() + "storm_printout.txt";

    // The length of a whole road on this machine, the shortest of three, so that the moments
    // spread over all of it.
    long long roadMicroseconds = 0;
    for (int calibration = 0; calibration < 3; ++calibration) {
        std::remove(printer.c_str());
        PtyTerminal t({BRELKO42_BINARY}, printingTo(printer));
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(typeRoadUntil(t, start + 20s));
        const long long length = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        roadMicroseconds = calibration == 0 ? length : std::min(roadMicroseconds, length);
        ASSERT_EQ(t.waitExit(), std::optional<int>(0));
    }

    std::mt19937 random(kSeed);
    // Three quarters of the shortest road: a later road on a machine whose load falls may run
    // faster than the calibration did.
    std::uniform_int_distribution<long long> moment(0, roadMicroseconds * 3 / 4);
    const int signals[] = {SIGTERM, SIGHUP, SIGINT};
    int endedBeforeTheSignal = 0;
    for (int run = 0; run < kRuns; ++run) {
        const int signo = signals[random() % 3];
        const std::chrono::microseconds delay(moment(random));
        std::remove(printer.c_str());

        PtyTerminal t({BRELKO42_BINARY}, printingTo(printer));
        const bool roadEnded = static_cast<bool>(typeRoadUntil(t, Clock::now() + delay));
        const bool running = !roadEnded && !t.waitExit(0ms).has_value();
        if (running) t.signal(signo);
        // The closing prompt is shown with "*Break*"; over the title picture its blanks are
        // picture cells, so the report is found by its first word.
        if (running && signo == SIGINT && t.waitFor("*Break*", 20s)) answerClosingPrompt(t, 20s);
        const std::optional<int> status = t.waitExit(20s);

        const std::string context = "run " + std::to_string(run) + ", " + signalName(signo) + " after " +
                                    std::to_string(delay.count()) + " us\n" + t.screenText();
        ASSERT_TRUE(status.has_value()) << context;
        if (!running) ++endedBeforeTheSignal;
        if (t.row(12) == kEndRow && !running) {
            EXPECT_EQ(*status, 0) << context << "\nthe road ended before the signal was sent";
        } else if (t.row(12) == kEndRow) {
            // The last row is drawn before the run has ended: an ending signal that comes
            // between the two still ends the process by that signal.
            const int endedBy = signo == SIGINT ? 0 : 128 + signo;
            EXPECT_TRUE(*status == 0 || *status == endedBy) << context << "\nstatus " << *status;
        } else if (signo == SIGINT) {
            const bool broke = t.screenText().find("*Break*") != std::string::npos;
            // Before the program's handler is in place the signal ends it as it ends any program.
            EXPECT_TRUE((*status == 0 && broke) || *status == 128 + SIGINT) << context << "\nstatus " << *status;
        } else {
            EXPECT_EQ(*status, 128 + signo) << context;
        }
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << context;
        EXPECT_TRUE(t.cursorVisible()) << context;
        const std::string printed = readFile(printer);
        EXPECT_EQ(printed, full.substr(0, printed.size()))
            << context << "\nthe printout is not a prefix of the full one";
        EXPECT_TRUE(printed.empty() || printed.back() != '\r') << context << "\na line end is torn";
    }
    EXPECT_LT(endedBeforeTheSignal, kRuns / 2) << "the moments should fall inside the road";
}

}  // namespace
}  // namespace brelko
