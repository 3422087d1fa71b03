// The whole program from its title to its end, above every dialogue: the terminal's main and
// the web page both start a run here.
#pragma once

#include <string>

#include "driver/program.hpp"

namespace brelko {

// How a run ended, for the exit status.
enum class RunOutcome { Finished, InputEnded, Terminated, DisplayLost };

struct RunResult {
    RunOutcome outcome = RunOutcome::Finished;
    int signal = 0;
    // The fatal report's line, when the run ended with one; empty otherwise.
    std::string report = {};
};

// The whole program: title, material, run choice and the chosen run, to its end. The printer
// is closed and the display told of the end whatever way the run ends.
RunResult runProgram(Program& program);

}  // namespace brelko
