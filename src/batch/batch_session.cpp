// A solved case stored as the single-column run stores it, and the engine calls of the table
// run, without their dialogues.
#include "batch/batch_session.hpp"

#include "engine/column_formula.hpp"
#include "table/table_run.hpp"

namespace brelko {

BatchSession::BatchSession(const Material& material) { program_.material = material; }

void BatchSession::solveCase(const ColumnCase& column)
{
    // The inputs, Cc and KL/r go into the program before the stresses are computed, so a fault
    // message built from the program after a throw can still read them.
    program_.column = column;
    program_.Cc = computeCc(program_.material.E, program_.material.Fy);
    program_.caseIndex = 1;
    program_.firstUnprinted = 1;
    program_.slendernessRatio = slendernessRatio(column.K, column.L, column.r);
    const ColumnStresses result =
        columnStresses(program_.slendernessRatio, program_.Cc, program_.material.E, program_.material.Fy);
    storeCaseRow(program_.caseLog, program_.caseIndex, result.typeLabel, column.K, column.L, column.r, result.Scr,
                 result.FS, result.Fa);
}

// Nothing is computed here, so the solution must be a solved one; solveAnswer checks solved()
// before it calls this.
void BatchSession::storeCase(const ColumnCase& column, const ColumnSolution& solution)
{
    program_.column = column;
    program_.Cc = solution.Cc;
    program_.caseIndex = 1;
    program_.firstUnprinted = 1;
    program_.slendernessRatio = solution.KLr;
    storeCaseRow(program_.caseLog, program_.caseIndex, solution.typeLabel, column.K, column.L, column.r, solution.Scr,
                 solution.FS, solution.Fa);
}

void BatchSession::fillRange(std::int16_t lowest, std::int16_t highest)
{
    program_.Cc = computeCc(program_.material.E, program_.material.Fy);
    program_.lowestKLr = lowest;
    program_.highestKLr = highest;
    // fillTable receives nothing but the program, so Cc, the range and the starting point must be
    // set first. The ratio and the index both start at the lowest KL/r: a range from 50 starts
    // with 50.0 and 50.
    program_.slendernessRatio = static_cast<float>(lowest);
    program_.caseIndex = lowest;
    fillTable(program_);
}

std::string BatchSession::printedText() const
{
    const std::string& bytes = printer_.bytes();
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a 13 directly before a 10 is dropped. A lone 13, or one that ends the output, is
        // kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

}  // namespace brelko
