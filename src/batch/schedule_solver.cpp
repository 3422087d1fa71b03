// The header is the first record; until it has been read and taken nothing goes to out(), so
// a refused header leaves standard output empty.
#include "batch/schedule_solver.hpp"

#include <utility>

#include "batch/option_values.hpp"
#include "batch/schedule_output.hpp"

namespace brelko {

ScheduleSolver::ScheduleSolver(OutputFormat format, std::string source) : format_(format), source_(std::move(source)) {}

void ScheduleSolver::report(std::size_t line, const std::string& message)
{
    err_ += kBatchPrefix;
    err_ += source_;
    err_ += ':';
    err_ += std::to_string(line);
    err_ += ": ";
    err_ += message;
    err_ += '\n';
}

void ScheduleSolver::takeHeader(const CsvRecord& record)
{
    try {
        // Thrown into the catch below so that an unclosed quote is refused the same way as a
        // header with unusable columns.
        if (record.unclosedQuote) throw UsageError{"the header has a quoted field that is not closed"};
        layout_ = readScheduleLayout(record.fields);
    } catch (const UsageError& refusal) {
        report(record.line, refusal.message);
        refused_ = true;
        return;
    }
    // The row solver keeps a reference to *layout_, so the layout must be in place first and must
    // not be replaced while rows_ is in use.
    rows_ = std::make_unique<ScheduleRowSolver>(*layout_);
    appendScheduleHeader(out_, *layout_, format_);
}

void ScheduleSolver::takeRow(const CsvRecord& record)
{
    // Declared outside the branch because result may point to it until the row has been written.
    ScheduleRowResult unclosed;
    const ScheduleRowResult* result = nullptr;
    if (record.unclosedQuote) {
        unclosed.error = "a quoted field is not closed before the end of the schedule";
        result = &unclosed;
    } else {
        result = &rows_->solve(record);
    }
    if (result->failed()) {
        rowFailed_ = true;
        report(record.line, result->error);
    }
    // A failed row is written too, with its message, so the output has a row for each one taken.
    appendScheduleRow(out_, *layout_, record, *result, format_);
}

void ScheduleSolver::takeRecords()
{
    CsvRecord record;
    // refused_ is tested before the reader, so a refused header stops the loop with the records
    // behind it untaken.
    while (!refused_ && reader_.next(record)) {
        if (layout_)
            takeRow(record);
        else
            takeHeader(record);
    }
}

void ScheduleSolver::feed(std::string_view bytes)
{
    if (refused_) return;
    reader_.append(bytes);
    takeRecords();
}

void ScheduleSolver::finish()
{
    if (refused_) return;
    // The reader must learn of the end before the records are taken, or a last row without a line
    // end would be left behind.
    reader_.finish();
    takeRecords();
    // refused_ is tested again because takeRecords may just have refused the header and reported
    // it.
    if (!layout_ && !refused_) {
        err_ += kBatchPrefix + source_ + ": the schedule has no header row\n";
        refused_ = true;
    }
}

int ScheduleSolver::status() const
{
    if (refused_) return kBatchRefused;
    return rowFailed_ ? kBatchFailed : 0;
}

BatchAnswer answerSchedule(std::string_view text, OutputFormat format, const std::string& source)
{
    ScheduleSolver solver(format, source);
    solver.feed(text);
    solver.finish();
    return {solver.status(), solver.refused() ? std::string() : std::move(solver.out()), std::move(solver.err())};
}

}  // namespace brelko
