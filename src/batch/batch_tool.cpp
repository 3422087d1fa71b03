// From the request to the answer: the engine run, then the chosen format of its results.
#include "batch/batch_tool.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/batch_session.hpp"
#include "batch/command_line.hpp"
#include "batch/csv_output.hpp"
#include "batch/engine_fault.hpp"
#include "batch/json_output.hpp"
#include "batch/option_values.hpp"
#include "batch/svg_curve.hpp"
#include "batch/text_output.hpp"

namespace brelko {

namespace {

// Returned for an engine fault and also when standard output cannot be written.
constexpr int kFailed = 1;
constexpr int kRefused = 2;
constexpr const char* kPrefix = "brelko42: ";

std::string solveOutput(BatchSession& session, const BatchRequest& request)
{
    // The case must be stored before a format reads the program. A FatalError from here passes
    // through to answerRequest.
    session.solveCase(request.column);
    switch (request.format) {
    case OutputFormat::Csv: return caseCsv(session.program());
    case OutputFormat::Json: return caseJson(session.program());
    // Any format other than CSV and JSON gets the text report, Svg included.
    default: return caseReportText(session);
    }
}

std::string tableOutput(BatchSession& session, const BatchRequest& request)
{
    session.fillRange(request.lowestKLr, request.highestKLr);
    switch (request.format) {
    case OutputFormat::Csv: return tableCsv(session.program());
    case OutputFormat::Json: return tableJson(session.program());
    case OutputFormat::Svg: return columnCurveSvg(session.program());
    // Text leaves the switch for the hard copy below, which takes the whole session instead of
    // just its program.
    case OutputFormat::Text: break;
    }
    return tableHardCopyText(session);
}

BatchAnswer answerRequest(const BatchRequest& request)
{
    // Declared outside the try block so that it outlives the throw: the handler builds its message
    // from the values the session had stored by then.
    BatchSession session(request.material);
    try {
        const bool solve = request.command == BatchCommand::Solve;
        // The output is complete before the answer is made, so a fault halfway through leaves no
        // partial output, just the message and status 1.
        return {0, solve ? solveOutput(session, request) : tableOutput(session, request), ""};
    } catch (const FatalError& failure) {
        return {kFailed, "", kPrefix + engineFaultMessage(failure, session.program()) + "\n"};
    }
}

}  // namespace

BatchAnswer answerCommandLine(int argc, const char* const* argv)
{
    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(argc, argv);
    } catch (const UsageError& refusal) {
        // A refused command line gets the reason first and the usage text after it, both on
        // standard error, with status 2.
        return {kRefused, "", kPrefix + refusal.message + "\n" + std::string(usageText())};
    }
    // Without a request the parser has already supplied the whole reply, so no engine run is
    // needed and the status is 0.
    if (!commandLine.request) return {0, commandLine.reply, ""};
    return answerRequest(*commandLine.request);
}

int runBatchTool(int argc, const char* const* argv)
{
    const BatchAnswer answer = answerCommandLine(argc, argv);
    std::fwrite(answer.err.data(), 1, answer.err.size(), stderr);
    std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
    // Output may sit in the stdio buffer until the flush, so a full disk can show up only here;
    // ferror also catches a failure during the fwrite above. Either one replaces the answer's own
    // status with 1.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%scannot write standard output: %s\n", kPrefix, std::strerror(errno));
        return kFailed;
    }
    return answer.status;
}

}  // namespace brelko
