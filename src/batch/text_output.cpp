// The printed reports sent to the in-memory printer, as the review menu and the hard-copy
// answer send them.
#include "batch/text_output.hpp"

#include "batch/shortest_decimal.hpp"
#include "single/column_run.hpp"
#include "table/table_run.hpp"

namespace brelko {

std::string caseReportText(BatchSession& session, const std::optional<ShapeRadius>& shape)
{
    printCaseHeader(session.program());
    printCaseRows(session.program());
    if (!shape) return session.printedText();
    return "Shape " + std::string(shape->shape->label) + ", " + axisLetter(shape->axis) +
           " axis: r = " + shortestDecimal(shape->r) + " " + std::string(unitsName(shape->shape->units)) + "\n" +
           session.printedText();
}

std::string tableHardCopyText(BatchSession& session)
{
    Program& program = session.program();
    printTable(program.console, program.material, program.stressTable, program.lowestKLr, program.highestKLr);
    return session.printedText();
}

}  // namespace brelko
