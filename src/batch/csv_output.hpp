// The csv format: a header row and one row per stored result, numbers as shortest decimals.
#pragma once

#include <string>

#include "driver/program.hpp"

namespace brelko {

// "K,L,r,KLr,Scr,FS,Fa,Type" and the solved case (CaseLog row 1).
std::string caseCsv(const Program& program);
// "KLr,Scr,FS,Fa,Type" and the rows of the filled range.
std::string tableCsv(const Program& program);

}  // namespace brelko
