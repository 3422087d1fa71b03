// The functions the calculator view calls: one calculator per page, created by the page, its
// fields set one by one and answered as a whole. Each returned text lives in the calculator
// until the next call.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "web/calculator/calculator_answer.hpp"

namespace {

struct Calculator {
    brelko::CalculatorForm form;
    std::string answer;
};

std::string* fieldOf(brelko::CalculatorForm& form, std::string_view field)
{
    if (field == "name") return &form.name;
    if (field == "E") return &form.E;
    if (field == "Fy") return &form.Fy;
    if (field == "id") return &form.id;
    if (field == "K") return &form.K;
    if (field == "L") return &form.L;
    if (field == "r") return &form.r;
    if (field == "shape") return &form.shape;
    if (field == "axis") return &form.axis;
    if (field == "from") return &form.from;
    if (field == "to") return &form.to;
    return nullptr;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Calculator* brelko42_calculator_new() { return new Calculator; }

// Returns 0 for a field the form does not have.
EMSCRIPTEN_KEEPALIVE int brelko42_calculator_set(Calculator* calculator, const char* field, const char* text)
{
    std::string* value = fieldOf(calculator->form, field);
    if (value == nullptr) return 0;
    *value = text;
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* brelko42_calculator_answer(Calculator* calculator)
{
    calculator->answer = brelko::calculatorAnswer(calculator->form);
    return calculator->answer.c_str();
}

// format: 0 CSV, 1 JSON, 2 the SVG curve.
EMSCRIPTEN_KEEPALIVE const char* brelko42_calculator_table(Calculator* calculator, int format)
{
    calculator->answer = brelko::calculatorTable(calculator->form, static_cast<brelko::TableFormat>(format));
    return calculator->answer.c_str();
}

}  // extern "C"
