// The text format: the printed reports of the interactive program, produced by its own
// printing code, with "\n" line ends.
#pragma once

#include <optional>
#include <string>

#include "batch/batch_session.hpp"
#include "batch/shape_table.hpp"

namespace brelko {

// The case report heading and the solved case with its two empty lines; when r came from a
// shape, a line before them says which: "Shape W14X90, y axis: r = 3.7 in".
std::string caseReportText(BatchSession& session, const std::optional<ShapeRadius>& shape = std::nullopt);
// The table hard copy of the filled range.
std::string tableHardCopyText(BatchSession& session);

}  // namespace brelko
