// Small helpers many tests share: a file's bytes, text with printer line ends, and the
// failure an action ends with.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/run_error.hpp"

namespace brelko::testing {

// The whole file, or the empty text when it cannot be read.
std::string readFile(const std::string& path);
// "\n" line ends become the printer's "\r\n".
std::string withCrLf(const std::string& text);
// The FatalError that the action throws, if it throws one.
std::optional<FatalError> failureOf(const std::function<void()>& action);

}  // namespace brelko::testing
