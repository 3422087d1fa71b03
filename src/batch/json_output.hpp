// The json format: the material, Cc and the rows of one run, numbers as in csv.
#pragma once

#include <string>

#include "driver/program.hpp"

namespace brelko {

// {"material": {...}, "Cc": ..., "identification": ..., "rows": [the solved case]}
std::string caseJson(const Program& program);
// {"material": {...}, "Cc": ..., "rows": [one object per KL/r of the filled range]}
std::string tableJson(const Program& program);

}  // namespace brelko
