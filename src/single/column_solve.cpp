// The solve of one case: KL/r, the formula chosen by the engine, the stored row, and the
// result screen of rows 1 to 16.
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "engine/column_formula.hpp"
#include "single/column_run.hpp"

namespace brelko {

namespace {

void writeEmptyLines(Console& console, int count)
{
    for (int i = 0; i < count; ++i) writeText(console, "", Separator::NewLine);
}

// The printer is chosen before the picture, and callers come here again for each statement,
// because each one needs its own mask.
void openStatement(Console& console, bool toPrinter, std::string_view mask)
{
    if (toPrinter) usePrinter(console);
    usePicture(console, mask);
}

}  // namespace

// The six headings before the last are 9, 11, 11, 12, 9 and 12 characters long, 64 together, so
// the T of "Type" falls in column 68. Both callers then tab to 67 to put "Column" beneath it;
// changing a width here means changing that tab too.
void writeCaseHeadings(Console& console, bool toPrinter)
{
    openStatement(console, toPrinter, "&");
    for (std::string_view heading :
         {"     K   ", "     L     ", "      r    ", "     Scr    ", "    FS   ", "      Fa    "})
        writeText(console, heading, Separator::None);
    writeText(console, "   Type   ", Separator::NewLine);
}

// The row is split into statements because the masks differ; K and L share one mask and so one
// statement. The numbers are written with no separator, and only the type label ends the line, so
// all the pieces land on one row.
void writeCaseLine(Console& console, const CaseRow& row, bool toPrinter)
{
    openStatement(console, toPrinter, "####.###   ");
    writeNumber(console, row.K, Separator::None);
    writeNumber(console, row.L, Separator::None);
    endStatement(console);
    openStatement(console, toPrinter, "####.###   ");
    writeNumber(console, row.r, Separator::None);
    endStatement(console);
    openStatement(console, toPrinter, "########    ");
    writeNumber(console, row.Scr, Separator::None);
    endStatement(console);
    openStatement(console, toPrinter, "##.###   ");
    writeNumber(console, row.FS, Separator::None);
    endStatement(console);
    openStatement(console, toPrinter, "########   ");
    writeNumber(console, row.Fa, Separator::None);
    endStatement(console);
    openStatement(console, toPrinter, " & ");
    writeText(console, row.typeLabel, Separator::NewLine);
}

// Clears the screen, so it has to run before showResultRow. It fills nine rows, the last one
// empty, which puts the case line on row 10.
void showResultHeader(Console& console, std::string_view identification)
{
    clearScreen(console);
    writeText(console, "", Separator::NewLine);
    writeSpaces(console, 18);
    writeText(console, "", Separator::None);
    writeText(console, "CRITICAL / ALLOWABLE COLUMN STRESSES", Separator::NewLine);
    writeEmptyLines(console, 2);
    writeText(console, " Column Identification   ", Separator::Zone);
    writeText(console, identification, Separator::NewLine);
    writeEmptyLines(console, 1);
    writeCaseHeadings(console, false);
    tabTo(console, 67);
    writeText(console, "", Separator::None);
    writeText(console, "Column", Separator::NewLine);
    writeEmptyLines(console, 1);
}

void showResultRow(Console& console, const CaseLog& caseLog, int caseIndex)
{
    writeCaseLine(console, caseLog.row(caseIndex), false);
    // With the case line on row 10, these take up rows 11 to 16.
    writeEmptyLines(console, 6);
}

// Needs Cc already computed from the material and caseIndex set by enterColumn.
void solveColumn(Program& program)
{
    const ColumnCase& column = program.column;
    program.slendernessRatio = slendernessRatio(column.K, column.L, column.r);
    const ColumnStresses result =
        columnStresses(program.slendernessRatio, program.Cc, program.material.E, program.material.Fy);
    // The row is stored before anything is shown, because showResultRow reads it back from the log
    // by the same index, as printCaseRows does later.
    storeCaseRow(program.caseLog, program.caseIndex, result.typeLabel, column.K, column.L, column.r, result.Scr,
                 result.FS, result.Fa);
    showResultHeader(program.console, column.identification);
    showResultRow(program.console, program.caseLog, program.caseIndex);
    // Holds the result on the screen until a key is pressed; runDialogues goes on to the review
    // menu straight afterwards.
    waitKey(program.console);
}

}  // namespace brelko
