// The batch tool as a whole: a command line in, the answer on standard output or the refusal
// or fault on standard error, and the exit status.
#pragma once

#include "batch/batch_answer.hpp"

namespace brelko {

// Writes the answer to standard output and standard error and returns the exit status; a
// failed write of standard output is status 1. The whole answer is built first, so a failure
// leaves standard output empty; a schedule (--input) is streamed row by row instead.
int runBatchTool(int argc, const char* const* argv);

}  // namespace brelko
