// The text format: the printed reports of the interactive program, produced by its own
// printing code, with "\n" line ends.
#pragma once

#include <string>

#include "batch/batch_session.hpp"

namespace brelko {

// The case report heading and the solved case with its two empty lines.
std::string caseReportText(BatchSession& session);
// The table hard copy of the filled range.
std::string tableHardCopyText(BatchSession& session);

}  // namespace brelko
