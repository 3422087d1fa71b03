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
// column, "shape-r" for the r an accepted shape gives (also while another field is refused),
// "shape-note" and "shape-units" for a solved column's r taken from a shape, and "table-key"
// when the material and the range are accepted: the same text for as long as the table stays
// the same, with "table-range", the lowest and highest KL/r as read ("1 200"), and
// "table-material", the material as read: its name, E and Fy, one line each.
// A value never holds either separator.
std::string calculatorAnswer(const CalculatorForm& form);

// The filled range in one of the batch tool's table formats: "table" with its text, or
// "table-fault" with the message of the formula that failed. Kept apart from the answer, which
// a key in a column's field asks for, because filling and writing the range costs far more.
enum class TableFormat { Csv, Json, Svg };
std::string calculatorTable(const CalculatorForm& form, TableFormat format);

}  // namespace brelko
