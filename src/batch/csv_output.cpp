// CSV rows of the stores. No field needs quoting: numbers, the two type labels, shape labels
// and axis letters only.
#include "batch/csv_output.hpp"

#include <initializer_list>

#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

// Each field is added in place: a table of 200 rows made no strings of its own.
void appendFields(std::string& out, std::initializer_list<float> values)
{
    for (const float value : values) {
        appendShortestDecimal(out, value);
        out += ',';
    }
}

void appendStresses(std::string& out, float Scr, float FS, float Fa, std::string_view typeLabel)
{
    appendFields(out, {Scr, FS, Fa});
    out += typeLabel;
    out += '\n';
}

}  // namespace

std::string caseCsv(const Program& program, const std::optional<ShapeRadius>& shape)
{
    const CaseRow& row = program.caseLog.row(1);
    std::string out = shape ? "shape,axis,K,L,r,KLr,Scr,FS,Fa,Type\n" : "K,L,r,KLr,Scr,FS,Fa,Type\n";
    if (shape) {
        out += shape->shape->label;
        out += ',';
        out += axisLetter(shape->axis);
        out += ',';
    }
    appendFields(out, {row.K, row.L, row.r, program.slendernessRatio});
    appendStresses(out, row.Scr, row.FS, row.Fa, row.typeLabel);
    return out;
}

std::string tableCsv(const Program& program)
{
    std::string out = "KLr,Scr,FS,Fa,Type\n";
    constexpr std::size_t kRowSize = 44;  // a row of a table for steel; a longer one only grows the string
    out.reserve(out.size() + kRowSize * static_cast<std::size_t>(program.highestKLr - program.lowestKLr + 1));
    for (int KLr = program.lowestKLr; KLr <= program.highestKLr; ++KLr) {
        const StressRow& row = program.stressTable.row(KLr);
        out += std::to_string(KLr);
        out += ',';
        appendStresses(out, row.Scr, row.FS, row.Fa, row.typeLabel);
    }
    return out;
}

}  // namespace brelko
