// The answer to one request of solve (one column), table or shapes, as the bytes for
// standard output and standard error and the exit status. Nothing is written anywhere: the
// command line writes the answer, the page's calculator shows it.
#pragma once

#include <string>

#include "batch/batch_request.hpp"

namespace brelko {

struct BatchAnswer {
    int status = 0;  // 0 done, 1 engine fault (or no shape matched), 2 refused command line
    std::string out;
    std::string err;  // "brelko42: ..." and a line end, or nothing
};

inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchRefused = 2;
inline constexpr const char* kBatchPrefix = "brelko42: ";

// Solve, Table or Shapes; the whole answer is built first, so a failure leaves `out` empty.
BatchAnswer answerRequest(const BatchRequest& request);

}  // namespace brelko
