// The single-column run: column entry, solve and result screen, the review menu with its
// value changes, and the printed case report.
#pragma once

#include <string_view>

#include "driver/program.hpp"

namespace brelko {

// Functions of their own in the built program, as the material's steps are (material_entry.hpp).
[[gnu::noinline]] void enterColumn(Program& program);
[[gnu::noinline]] void solveColumn(Program& program);
void showResultHeader(Console& console, std::string_view identification);
void showResultRow(Console& console, const CaseLog& caseLog, int caseIndex);
// Never returns: the run ends in the closing menu.
[[noreturn]] void reviewMenu(Program& program);
void changeValue(Program& program);
void printCaseHeader(Program& program);
void printCaseRows(Program& program);

// One case line, the same on the screen and on paper.
void writeCaseLine(Console& console, const CaseRow& row, bool toPrinter);
// The heading line of the case columns, the same on the screen and on paper.
void writeCaseHeadings(Console& console, bool toPrinter);

}  // namespace brelko
