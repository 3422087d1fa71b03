// The road walker and the first steps the pseudo-terminal roads share.
#include "support/terminal_roads.hpp"

namespace brelko::testing {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::string placeOf(const RoadStep& step, std::size_t index)
{
    std::string place = "step " + std::to_string(index + 1) + ", \"" + step.shown + "\"";
    if (step.row != 0) place += " as row " + std::to_string(step.row);
    return place;
}

// Searches the raw bytes, so the text must have been written in one piece, with no escape sequence
// inside it. Each pass starts again at `from`, which finds a text that was split between two
// reads.
bool waitForNewOutput(PtyTerminal& t, std::size_t from, std::string_view text, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (t.rawOutput().find(text, from) == std::string::npos) {
        if (Clock::now() > deadline) return false;
        t.pump(20ms);
    }
    return true;
}

bool waitForStep(PtyTerminal& t, const RoadStep& step, RoadWatch watch, std::size_t outputFrom,
                 std::chrono::milliseconds timeout)
{
    // What is left of a walk's deadline can be zero or negative; the step then fails even if its
    // text is already shown.
    if (timeout <= 0ms) return false;
    // The step's `row` plays no part here, as raw output has no rows.
    if (watch == RoadWatch::NewOutput) return waitForNewOutput(t, outputFrom, step.shown, timeout);
    return step.row == 0 ? t.waitFor(step.shown, timeout) : t.waitForRow(step.row, step.shown, timeout);
}

}  // namespace

::testing::AssertionResult walkRoad(PtyTerminal& t, const Road& road, const RoadWalk& walk)
{
    std::string typedBefore;
    std::size_t outputFrom = 0;
    for (std::size_t index = 0; index < road.size(); ++index) {
        const RoadStep& step = road[index];
        // A deadline replaces the timeout for each step and is measured anew: with 3 s left and a
        // first step that takes 2 s, the second gets about 1 s. The cast cuts off fractions, so
        // less than a millisecond counts as none.
        const std::chrono::milliseconds timeout =
            walk.deadline ? std::chrono::duration_cast<std::chrono::milliseconds>(*walk.deadline - Clock::now())
                          : walk.timeout;
        if (!waitForStep(t, step, walk.watch, outputFrom, timeout)) {
            const bool output = walk.watch == RoadWatch::NewOutput;
            return ::testing::AssertionFailure()
                   << "the road stopped at " << placeOf(step, index) << " after \"" << printableKeys(typedBefore)
                   << "\"; the " << (output ? "output" : "screen") << ":\n"
                   << (output ? t.rawOutput() : t.screenText());
        }
        if (walk.atEachStep) walk.atEachStep(step, typedBefore);
        // Taken before typing, because type() also reads the child's output: an offset taken
        // afterwards could lie beyond the very prompt the next step looks for. Output read during
        // atEachStep falls before the offset and is not searched again.
        outputFrom = t.rawOutput().size();
        t.type(step.keys);
        typedBefore = step.keys;
    }
    return ::testing::AssertionSuccess();
}

// The first road is taken by value, so the caller's own stays unchanged and only the copy grows.
Road joined(Road road, const Road& rest)
{
    road.insert(road.end(), rest.begin(), rest.end());
    return road;
}

const Road& columnC1Entry()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const Road steps = {
        {"Are Values Correct", "Y\r"},
        {"single column solution", "C\r"},
        {"Enter Column Identification", "Column C-1\r"},
        {"Is Identification Correct", "Y\r"},
        {"Enter K", "1\r"},
        {"Enter L", "120\r"},
        {"Enter R", "2\r"},
        {"Are Values Correct", "Y\r"},
    };
    return steps;
}

std::string printableKeys(std::string_view keys)
{
    std::string text;
    for (const char k : keys) {
        if (k == '\r')
            text += "<Enter>";
        else if (k == '\x03')
            text += "<Ctrl-C>";
        else
            text += k;
    }
    return text;
}

::testing::AssertionResult reachNamePrompt(PtyTerminal& t)
{
    // The second step has no keys and only waits. Its text keeps the leading blanks because it
    // must equal the whole of row 7, where only trailing blanks are removed.
    const Road road = {
        {"AISC Column Formula", "x"},
        {.shown = "               Enter Material Name / Specification", .row = 7},
    };
    if (::testing::AssertionResult walked = walkRoad(t, road); !walked) return walked;
    // The prompt can be on the screen before the cursor has reached its place, so output is read
    // until it falls silent before the cursor is checked.
    t.pump(20ms);
    const auto [row, column] = t.cursor();
    if (row != 9 || column != 16) {
        return ::testing::AssertionFailure() << "the cursor is at row " << row << ", column " << column
                                             << ", not where the name is typed (row 9, column 16)";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult typeMaterial(PtyTerminal& t)
{
    if (::testing::AssertionResult reached = reachNamePrompt(t); !reached) return reached;
    // The first text is already shown when reachNamePrompt succeeds, so that step types at once.
    // The last one types nothing and leaves the confirmation open for the caller.
    return walkRoad(t, {
                           {"Enter Material Name / Specification", "A36\r"},
                           {"Modulus of elasticity", "29000000\r"},
                           {"Yield strength", "36000\r"},
                           {"Are Values Correct", ""},
                       });
}

::testing::AssertionResult reachReviewMenu(PtyTerminal& t)
{
    if (::testing::AssertionResult typed = typeMaterial(t); !typed) return typed;
    // Unlike columnC1Entry, this types several answers in one step, without waiting for the
    // prompts between them: the second step answers six in a row, from the identification to the
    // last confirmation. It relies on the program keeping keys that are typed ahead.
    return walkRoad(t, {
                           {"Are Values Correct", "Y\rC\r"},
                           {"Enter Column Identification", "Column C-1\rY\r1\r120\r2\rY\r"},
                           {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
                           {"Enter  -P-  to print", ""},
                       });
}

}  // namespace brelko::testing
