// The capabilities of the terminfo entry in use, the one setupterm or newterm made current.
#pragma once

#include <string>

namespace brelko {

// The entry's string capability `name` (standard or extended), empty when it has none.
std::string terminfoString(const char* name);

}  // namespace brelko
