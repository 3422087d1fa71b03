// The table run: the fill over every integer KL/r of the range, the screen table, and the
// hard-copy question, asked again where the cursor stands after the closing menu.
#include "table/table_run.hpp"
#include "closing/closing_menu.hpp"
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "engine/column_formula.hpp"

namespace brelko {

// Turns an entered KL/r range into stresses, shows them and offers the same table on paper. The
// range entry leaves the first ratio and its row index in the shared program; the fill advances
// both and stores one row per integer, and the line writer fetches rows by KL/r. The range must
// therefore be entered before the fill, and the fill done before a line is written. One flag sends
// headings and lines to the printer instead of the screen.
void writeTableHeadings(Console& console, bool toPrinter)
{
    if (toPrinter) usePrinter(console);
    tabTo(console, 8);
    writeText(console, "   KL/r   ", Separator::None);
    writeText(console, "    Scr   ", Separator::Zone);
    writeText(console, "      FS   ", Separator::Zone);
    writeText(console, "    Fa   ", Separator::Zone);
    writeText(console, "  Type   ", Separator::NewLine);
    if (toPrinter) usePrinter(console);
    tabTo(console, 58);
    writeText(console, "Column", Separator::NewLine);
}

void writeTableLine(Console& console, const StressTable& table, std::int16_t KLr, bool toPrinter)
{
    const StressRow& row = table.row(KLr);
    // Each column is a statement of its own with its own picture, so the printer is selected again
    // for each. The first four are closed by endStatement, the last by its line end.
    const auto open = [&](std::string_view mask) {
        if (toPrinter) usePrinter(console);
        usePicture(console, mask);
    };
    open("          ###   ");
    writeNumber(console, KLr, Separator::None);
    endStatement(console);
    open("   ######  ");
    writeNumber(console, row.Scr, Separator::None);
    endStatement(console);
    open("      #.###  ");
    writeNumber(console, row.FS, Separator::None);
    endStatement(console);
    open("     ######  ");
    writeNumber(console, row.Fa, Separator::None);
    endStatement(console);
    open("     & ");
    writeText(console, row.typeLabel, Separator::NewLine);
}

void showTable(Console& console, const StressTable& table, std::int16_t lowest, std::int16_t highest)
{
    writeSpaces(console, 18);
    writeText(console, "Critical / Allowable  Column Stresses", Separator::NewLine);
    writeText(console, "", Separator::NewLine);
    writeText(console, "", Separator::NewLine);
    writeTableHeadings(console, false);
    writeText(console, "", Separator::NewLine);
    for (int KLr = lowest; KLr <= highest; ++KLr) writeTableLine(console, table, static_cast<std::int16_t>(KLr), false);
}

void fillTable(Program& program)
{
    const Material& material = program.material;
    // For a range of 50 to 52 the ratio and the index both start at 50, rows 50, 51 and 52 are
    // stored, and the loop stops at 53. Whole numbers this small are exact in a float, so the two
    // cannot drift apart. Both stay past the end, so another fill stores nothing until a range is
    // entered again.
    while (program.slendernessRatio <= static_cast<float>(program.highestKLr)) {
        const ColumnStresses result = columnStresses(program.slendernessRatio, program.Cc, material.E, material.Fy);
        storeTableRow(program.stressTable, program.caseIndex, result.typeLabel, result.Scr, result.FS, result.Fa);
        program.slendernessRatio += 1.0f;
        ++program.caseIndex;
    }
}

void runTable(Program& program)
{
    Console& console = program.console;
    enterRange(program);
    fillTable(program);
    clearScreen(console);
    showTable(console, program.stressTable, program.lowestKLr, program.highestKLr);
    writeText(console, "", Separator::NewLine);
    writeText(console, "", Separator::NewLine);
    for (;;) {
        const std::string answer = promptText(console, "     Print hard copy ?     Y/N  ");
        if (answer == "Y" || answer == "y") {
            printTable(console, program.material, program.stressTable, program.lowestKLr, program.highestKLr);
            clearScreen(console);
            // A printed table ends the run here, without passing through the closing menu.
            throw NormalEnd{};
        }
        if (answer == "N" || answer == "n") closingMenu(console);
    }
}

}  // namespace brelko
