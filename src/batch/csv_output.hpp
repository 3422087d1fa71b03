// The csv format: a header row and one row per stored result, numbers as shortest decimals.
#pragma once

#include <optional>
#include <string>

#include "batch/shape_table.hpp"
#include "driver/program.hpp"

namespace brelko {

// "K,L,r,KLr,Scr,FS,Fa,Type" and the solved case (CaseLog row 1); "shape,axis," first when
// r came from a shape.
std::string caseCsv(const Program& program, const std::optional<ShapeRadius>& shape = std::nullopt);
// "KLr,Scr,FS,Fa,Type" and the rows of the filled range.
std::string tableCsv(const Program& program);

}  // namespace brelko
