// The printed case report: a twelve-line heading with the identification and the material,
// then the lines of the cases that no earlier printing has sent, and two empty lines.
#include "console/output_statement.hpp"
#include "driver/report_lines.hpp"
#include "single/column_run.hpp"

namespace brelko {

void printCaseHeader(Program& program)
{
    Console& console = program.console;
    printEmptyLine(console);
    printEmptyLine(console);
    usePrinter(console);
    writeSpaces(console, 18);
    writeText(console, "", Separator::None);
    writeText(console, "CRITICAL / ALLOWABLE COLUMN STRESSES", Separator::NewLine);
    printEmptyLine(console);
    printEmptyLine(console);
    usePrinter(console);
    writeText(console, "    Column Identification:  ", Separator::None);
    writeText(console, program.column.identification, Separator::NewLine);
    printMaterialLines(console, program.material);
    printEmptyLine(console);
    writeCaseHeadings(console, true);
    usePrinter(console);
    tabTo(console, 67);
    writeText(console, "", Separator::None);
    writeText(console, "Column", Separator::NewLine);
    printEmptyLine(console);
}

void printCaseRows(Program& program)
{
    Console& console = program.console;
    const int lastRow = program.caseIndex;
    for (int row = program.firstUnprinted; row <= lastRow; ++row)
        writeCaseLine(console, program.caseLog.row(row), true);
    printEmptyLine(console);
    printEmptyLine(console);
    program.firstUnprinted = lastRow + 1;
}

}  // namespace brelko
