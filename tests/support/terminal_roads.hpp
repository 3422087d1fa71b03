// Roads through the real program in a pseudo-terminal, walked by one function: each step
// waits until the screen shows its text, then types its keys. The first steps many roads
// share (the title, the material, a column up to its review menu) are here once.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_terminal.hpp"

namespace brelko::testing {

struct RoadStep {
    std::string shown = {};  // text anywhere on the screen, or the whole of `row` when it is set
    std::string keys = {};   // typed once `shown` is on the screen; may be empty
    int row = 0;             // 0: anywhere
};
using Road = std::vector<RoadStep>;

// Where a step's text is looked for.
enum class RoadWatch {
    Screen,     // on the screen
    NewOutput,  // in what the program wrote since the keys before it were typed: in line-by-line
                // mode the screen scrolls and a prompt seen before is still on it
};

struct RoadWalk {
    std::chrono::milliseconds timeout = std::chrono::seconds(5);  // for each step's text
    RoadWatch watch = RoadWatch::Screen;
    // When set, the whole walk must be done by then: each step waits only for what is left,
    // and the walk fails at that moment as if the text it waited for had not come.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Called once a step's text is shown, before its keys are typed, with the keys typed
    // before it (the previous step's).
    std::function<void(const RoadStep&, std::string_view typedBefore)> atEachStep;
};

// Walks the road; fails at the first step whose text is not shown in time, naming the step,
// the keys typed before it and the screen (or, watching the output, the output).
[[nodiscard]] ::testing::AssertionResult walkRoad(PtyTerminal& terminal, const Road& road, const RoadWalk& walk = {});

// The road's steps, then the rest.
Road joined(Road road, const Road& rest);

// From the material's confirmation to column C-1 (K 1, L 120, r 2) confirmed, one prompt a
// step, as the roads that look at each screen on the way type it.
const Road& columnC1Entry();

// Keys as a person reads them: Enter as <Enter>, Ctrl-C as <Ctrl-C>.
std::string printableKeys(std::string_view keys);

// Past the title to the material name prompt, the screen settled, the cursor at the name.
[[nodiscard]] ::testing::AssertionResult reachNamePrompt(PtyTerminal& terminal);
// Name A36, E = 29,000,000 and Fy = 36,000 typed; the confirmation waits.
[[nodiscard]] ::testing::AssertionResult typeMaterial(PtyTerminal& terminal);
// On from the material to the review menu of column C-1 (K 1, L 120, r 2), where P prints.
[[nodiscard]] ::testing::AssertionResult reachReviewMenu(PtyTerminal& terminal);

}  // namespace brelko::testing
