// The table hard copy: three empty lines, the title, the material lines, the headings and
// every table line; nothing after the last line.
#include "console/output_statement.hpp"
#include "driver/report_lines.hpp"
#include "table/table_run.hpp"

namespace brelko {

void printTable(Console& console, const Material& material, const StressTable& table, std::int16_t lowest,
                std::int16_t highest)
{
    for (int i = 0; i < 3; ++i) printEmptyLine(console);
    usePrinter(console);
    writeSpaces(console, 18);
    writeText(console, "Critical / Allowable  Column Stresses", Separator::NewLine);
    printEmptyLine(console);
    printMaterialLines(console, material);
    printEmptyLine(console);
    writeTableHeadings(console, true);
    printEmptyLine(console);
    for (int KLr = lowest; KLr <= highest; ++KLr) writeTableLine(console, table, static_cast<std::int16_t>(KLr), true);
}

}  // namespace brelko
