// The options of each command as texts, read and checked into a request by the rules of the
// interactive entries. The command-line parser fills the texts; so can any other front end
// (the page's calculator), and the same value then gets the same refusal in the same words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_request.hpp"

namespace brelko {

// An option not given is empty (nullopt); one given with an empty value is "".
// Without --format, solve writes text, and csv for a schedule (--input).
struct SolveTexts {
    std::optional<std::string> E, Fy, K, L, r, shape, axis, name, id, input, format;
};

struct TableTexts {
    std::optional<std::string> E, Fy, name;
    std::string from = "1", to = "200", format = "text";
};

struct ShapesTexts {
    std::string pattern, format = "text";
};

// Each throws UsageError naming the first option refused: a required one missing, -r and
// --shape both or neither, a value the prompt would not take, K outside 0.5 to 20, ...
BatchRequest readSolveRequest(const SolveTexts& texts);
BatchRequest readTableRequest(const TableTexts& texts);
BatchRequest readShapesRequest(const ShapesTexts& texts);

// K within the bounds of the interactive column entry, 0.5 to 20; else UsageError
// "option: 0.3 is outside 0.5 to 20".
void checkEffectiveLength(std::string_view option, float K);

// "text", "csv", "json" or "svg"; anything else is Text (the parser offers only these).
OutputFormat formatNamed(const std::string& name);

}  // namespace brelko
