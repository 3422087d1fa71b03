// A schedule solved as its bytes arrive: the header read, then each row solved and written
// back with its results, a failed row's message kept for standard error with the file name
// and line. Nothing is read or written here: the caller feeds the bytes and takes what has
// been made from out() and err() whenever it likes, so memory stays flat.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_answer.hpp"
#include "batch/batch_request.hpp"
#include "batch/csv_records.hpp"
#include "batch/schedule_layout.hpp"
#include "batch/schedule_row.hpp"

namespace brelko {

class ScheduleSolver {
public:
    // `source` names the schedule in messages: a file name, or "standard input".
    ScheduleSolver(OutputFormat format, std::string source);

    void feed(std::string_view bytes);
    // The end of the schedule: a last row without a line end is solved, a missing header refused.
    void finish();

    // What the rows made so far; the caller empties them as it writes them.
    std::string& out() { return out_; }
    // "brelko42: FILE:LINE: message" lines.
    std::string& err() { return err_; }

    // 0 every row solved, 1 a row failed, 2 the header was refused (then out() stays empty
    // and nothing more is taken).
    int status() const;
    bool refused() const { return refused_; }

private:
    void takeRecords();
    void takeHeader(const CsvRecord& record);
    void takeRow(const CsvRecord& record);
    void report(std::size_t line, const std::string& message);

    OutputFormat format_;
    std::string source_;
    CsvRecordReader reader_;
    std::optional<ScheduleLayout> layout_;
    std::unique_ptr<ScheduleRowSolver> rows_;
    std::string out_;
    std::string err_;
    bool rowFailed_ = false;
    bool refused_ = false;
};

// A whole schedule held in memory (the page's calculator): the same answer as streaming it.
BatchAnswer answerSchedule(std::string_view text, OutputFormat format, const std::string& source);

}  // namespace brelko
