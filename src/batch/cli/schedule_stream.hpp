// A schedule streamed from its file (or standard input) through the batch library's solver to
// standard output, in buffered reads and writes.
#pragma once

#include "batch/batch_request.hpp"

namespace brelko {

// The exit status: 0, 1 when a row failed or a read or a write failed, 2 when the schedule
// cannot be opened or its header cannot be used (then standard output stays empty).
int streamSchedule(const BatchRequest& request);

}  // namespace brelko
