// The engine's formulas in the order the single-column run calls them; a fault keeps the
// values reached so far for its message.
#include "batch/column_solution.hpp"

#include "batch/engine_fault.hpp"

namespace brelko {

namespace {

// Takes the solution as it stands at the fault: a value not yet reached is still 0 in the list
// handed to engineFaultMessage.
std::string faultMessage(const FatalError& failure, const Material& material, const ColumnCase& column,
                         const ColumnSolution& solution)
{
    return engineFaultMessage(failure,
                              {material.E, material.Fy, column.K, column.L, column.r, solution.KLr, solution.Cc});
}

}  // namespace

ColumnSolution solveColumn(const Material& material, const ColumnCase& column)
{
    ColumnSolution solution;
    try {
        solution.Cc = computeCc(material.E, material.Fy);
    } catch (const FatalError& failure) {
        // Without Cc nothing further can be computed, so the solution returns with its figures at
        // 0 and the fault set.
        solution.fault = faultMessage(failure, material, column, solution);
        return solution;
    }
    return solveColumn(material, column, slendernessLimit(solution.Cc));
}

ColumnSolution solveColumn(const Material& material, const ColumnCase& column, const SlendernessLimit& limit)
{
    ColumnSolution solution;
    // Set before the try block, so that a fault message has Cc even when KL/r fails.
    solution.Cc = limit.Cc;
    try {
        solution.KLr = slendernessRatio(column.K, column.L, column.r);
        // KLr is already stored when the stresses are computed, so a fault here reports it; Scr,
        // FS, Fa and the label are filled together or not at all.
        const ColumnStresses stresses = columnStresses(solution.KLr, limit, material.E, material.Fy);
        solution.Scr = stresses.Scr;
        solution.FS = stresses.FS;
        solution.Fa = stresses.Fa;
        solution.typeLabel = stresses.typeLabel;
    } catch (const FatalError& failure) {
        solution.fault = faultMessage(failure, material, column, solution);
    }
    return solution;
}

}  // namespace brelko
