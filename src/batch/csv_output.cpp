// CSV rows of the stores. No field needs quoting: numbers and the two type labels only.
#include "batch/csv_output.hpp"

#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

void appendStresses(std::string& out, float Scr, float FS, float Fa, std::string_view typeLabel)
{
    out += shortestDecimal(Scr) + ',' + shortestDecimal(FS) + ',' + shortestDecimal(Fa) + ',';
    out += typeLabel;
    out += '\n';
}

}  // namespace

std::string caseCsv(const Program& program)
{
    const CaseRow& row = program.caseLog.row(1);
    std::string out = "K,L,r,KLr,Scr,FS,Fa,Type\n";
    out += shortestDecimal(row.K) + ',' + shortestDecimal(row.L) + ',' + shortestDecimal(row.r) + ',' +
           shortestDecimal(program.slendernessRatio) + ',';
    appendStresses(out, row.Scr, row.FS, row.Fa, row.typeLabel);
    return out;
}

std::string tableCsv(const Program& program)
{
    std::string out = "KLr,Scr,FS,Fa,Type\n";
    for (int KLr = program.lowestKLr; KLr <= program.highestKLr; ++KLr) {
        const StressRow& row = program.stressTable.row(KLr);
        out += std::to_string(KLr) + ',';
        appendStresses(out, row.Scr, row.FS, row.Fa, row.typeLabel);
    }
    return out;
}

}  // namespace brelko
