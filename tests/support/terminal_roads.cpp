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

}  // namespace

::testing::AssertionResult walkRoad(PtyTerminal& t, const Road& road, const RoadWalk& walk)
{
    std::string typedBefore;
    for (std::size_t index = 0; index < road.size(); ++index) {
        const RoadStep& step = road[index];
        const std::chrono::milliseconds timeout =
            walk.deadline ? std::chrono::duration_cast<std::chrono::milliseconds>(*walk.deadline - Clock::now())
                          : walk.timeout;
        const bool shown = timeout > 0ms && (step.row == 0 ? t.waitFor(step.shown, timeout)
                                                           : t.waitForRow(step.row, step.shown, timeout));
        if (!shown) {
            return ::testing::AssertionFailure() << "the road stopped at " << placeOf(step, index) << " after \""
                                                 << printableKeys(typedBefore) << "\"; the screen:\n"
                                                 << t.screenText();
        }
        if (walk.atEachStep) walk.atEachStep(step, typedBefore);
        t.type(step.keys);
        typedBefore = step.keys;
    }
    return ::testing::AssertionSuccess();
}

Road joined(Road road, const Road& rest)
{
    road.insert(road.end(), rest.begin(), rest.end());
    return road;
}

std::string printableKeys(std::string_view keys)
{
    std::string text;
    for (const char k : keys) {
        if (k == '\r') text += "<Enter>";
        else if (k == '\x03') text += "<Ctrl-C>";
        else text += k;
    }
    return text;
}

::testing::AssertionResult reachNamePrompt(PtyTerminal& t)
{
    const Road road = {
        {"AISC Column Formula", "x"},
        {.shown = "               Enter Material Name / Specification", .row = 7},
    };
    if (::testing::AssertionResult walked = walkRoad(t, road); !walked) return walked;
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
    return walkRoad(t, {
        {"Are Values Correct", "Y\rC\r"},
        {"Enter Column Identification", "Column C-1\rY\r1\r120\r2\rY\r"},
        {"CRITICAL / ALLOWABLE COLUMN STRESSES", " "},
        {"Enter  -P-  to print", ""},
    });
}

}  // namespace brelko::testing
