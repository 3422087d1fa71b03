// The batch tool as a whole: a command line in, the answer on standard output or the refusal
// or fault on standard error, and the exit status.
#pragma once

#include "batch/batch_answer.hpp"

namespace brelko {

// Never writes anything: the whole answer is built first, so a failure leaves standard output empty.
BatchAnswer answerCommandLine(int argc, const char* const* argv);

// Writes the answer to standard output and standard error and returns the exit status; a
// failed write of standard output is status 1.
int runBatchTool(int argc, const char* const* argv);

}  // namespace brelko
