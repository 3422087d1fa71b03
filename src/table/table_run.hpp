// The table run: the KL/r range, the fill of the stress table, the screen table, the
// hard-copy question and the printed table.
#pragma once

#include "driver/program.hpp"

namespace brelko {

void enterRange(Program& program);
bool enterLowestKLr(Program& program);
bool enterHighestKLr(Program& program, std::int16_t lowest);
// Never returns: the run ends after the printed table or in the closing menu.
[[noreturn]] void runTable(Program& program);
void fillTable(Program& program);
void showTable(Console& console, const StressTable& table, std::int16_t lowest, std::int16_t highest);
void printTable(Console& console, const Material& material, const StressTable& table, std::int16_t lowest,
                std::int16_t highest);

// The heading and the line of one KL/r, the same on the screen and on paper.
void writeTableHeadings(Console& console, bool toPrinter);
void writeTableLine(Console& console, const StressTable& table, std::int16_t KLr, bool toPrinter);

}  // namespace brelko
