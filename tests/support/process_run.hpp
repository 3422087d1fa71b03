// Runs the real binary with a given standard input and environment, and collects its
// standard output, standard error and exit status.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace brelko::testing {

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;             // the exit status, or 128 + the signal that ended it
    bool killedAtLimit = false;  // still running after kProcessLimit, and killed
};

inline constexpr std::chrono::seconds kProcessLimit{30};

// `env` holds NAME=VALUE entries to set and bare NAMEs to leave unset, over the environment
// of child_environment.hpp. A child still running after kProcessLimit is killed.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& env = {});

}  // namespace brelko::testing
