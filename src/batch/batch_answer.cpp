// From the request to the answer: the engine run, then the chosen format of its results.
#include "batch/batch_answer.hpp"

#include <stdexcept>

#include "batch/batch_session.hpp"
#include "batch/column_solution.hpp"
#include "batch/csv_output.hpp"
#include "batch/engine_fault.hpp"
#include "batch/json_output.hpp"
#include "batch/option_values.hpp"
#include "batch/shape_listing.hpp"
#include "batch/svg_curve.hpp"
#include "batch/text_output.hpp"

namespace brelko {

namespace {

// The answers of each command are kept out of line: the web page's module compiles a function
// when it is first called, and one function holding every command's formats would be compiled
// whole for the calculator's first results, which need the solve's alone.

BatchAnswer failed(const std::string& message) { return {kBatchFailed, "", kBatchPrefix + message + "\n"}; }

[[gnu::noinline]] BatchAnswer solveAnswer(const BatchRequest& request)
{
    const ColumnSolution solution = solveColumn(request.material, request.column);
    if (!solution.solved()) return failed(solution.fault);
    BatchSession session(request.material);
    session.storeCase(request.column, solution);
    switch (request.format) {
    case OutputFormat::Csv: return {0, caseCsv(session.program(), request.shape), ""};
    case OutputFormat::Json: return {0, caseJson(session.program(), request.shape), ""};
    default: return {0, caseReportText(session, request.shape), ""};
    }
}

std::string tableOutput(BatchSession& session, const BatchRequest& request)
{
    session.fillRange(request.lowestKLr, request.highestKLr);
    switch (request.format) {
    case OutputFormat::Csv: return tableCsv(session.program());
    case OutputFormat::Json: return tableJson(session.program());
    case OutputFormat::Svg: return columnCurveSvg(session.program());
    case OutputFormat::Text: break;
    }
    return tableHardCopyText(session);
}

[[gnu::noinline]] BatchAnswer tableAnswer(const BatchRequest& request)
{
    BatchSession session(request.material);
    try {
        return {0, tableOutput(session, request), ""};
    } catch (const FatalError& failure) {
        return failed(engineFaultMessage(failure, session.program()));
    }
}

[[gnu::noinline]] BatchAnswer shapesAnswer(const BatchRequest& request)
{
    const std::vector<const Shape*> shapes = shapesMatching(request.pattern);
    if (shapes.empty()) return failed("no shape name matches " + quotedValue(request.pattern));
    return {0, shapeListing(shapes, request.format), ""};
}

}  // namespace

BatchAnswer answerRequest(const BatchRequest& request)
{
    switch (request.command) {
    case BatchCommand::Solve: return solveAnswer(request);
    case BatchCommand::Table: return tableAnswer(request);
    case BatchCommand::Shapes: return shapesAnswer(request);
    case BatchCommand::Schedule: break;
    }
    throw std::logic_error("a schedule is streamed through a ScheduleSolver, not answered whole");
}

}  // namespace brelko
