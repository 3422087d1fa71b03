// A schedule's rows written back with their results: CSV (RFC 4180, LF line ends) with the
// input's header and the added columns, or JSON lines, one object per row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "batch/batch_request.hpp"
#include "batch/csv_records.hpp"
#include "batch/schedule_layout.hpp"
#include "batch/schedule_row.hpp"

namespace brelko {

// The CSV header: the input's names, then axis and r where added, then KLr,Scr,FS,Fa,Type,error.
// JSON lines have no header: nothing is added.
void appendScheduleHeader(std::string& out, const ScheduleLayout& layout, OutputFormat format);

// The row's fields in their places, unchanged but for the r and axis of a shape, which fill
// their columns when empty; then the results, or the message in the error column.
// CSV: every field quoted only where it holds a comma, a quote or a line break.
// JSON: {"<header name>": "<field>", ..., "r": 3.7, "KLr": 45.4, ..., "Type": "Short"}, the
// results as numbers, or "error": "<message>" in their place.
void appendScheduleRow(std::string& out, const ScheduleLayout& layout, const CsvRecord& record,
                       const ScheduleRowResult& result, OutputFormat format);

}  // namespace brelko
