// The batch tool's command line: the solve, table and shapes commands with their options,
// help and version, read with CLI11 and checked by the rules of the interactive entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_request.hpp"

namespace brelko {

struct CommandLine {
    // Empty when the command line asked for help or the version: then reply is the whole answer.
    std::optional<BatchRequest> request;
    std::string reply;
};

// argv[0] is the program name. A refused command line throws UsageError.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The synopsis of every form of the command line, written after a refusal.
std::string_view usageText();

}  // namespace brelko
