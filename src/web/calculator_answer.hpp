// The calculator view's answer: the form's texts read by the batch tool's option readers, the
// column solved and the range filled by a batch session, and the batch tool's outputs of both.
#pragma once

#include <string>

namespace brelko {

// The texts of the form's fields as typed; unit is the page's label only.
struct CalculatorForm {
    std::string name, E, Fy, id, K, L, r, shape, axis;
    std::string from = "1";
    std::string to = "200";
};

// Sections "key\x1fvalue\x1e": "message:FIELD" for each refused field (the batch tool's words),
// "fault" for a formula that failed, "case-json" and "screen-Scr", "screen-Fa" for the solved
// column, "shape" for an r taken from a shape, "table-csv", "table-json" and "curve-svg" for
// the filled range. A value never holds either separator.
std::string calculatorAnswer(const CalculatorForm& form);

}  // namespace brelko
