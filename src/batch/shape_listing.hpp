// The shapes command's output: the shapes a pattern matched with type, units, A, rx, ry and
// rz, as an aligned text table, CSV or JSON.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_request.hpp"
#include "batch/shape_table.hpp"

namespace brelko {

// csv: "name,type,units,A,rx,ry,rz", a figure the database does not give left empty;
// json: an array of one object per shape, such a figure null; text: aligned columns, "-" for it.
std::string shapeListing(const std::vector<const Shape*>& shapes, OutputFormat format);

}  // namespace brelko
