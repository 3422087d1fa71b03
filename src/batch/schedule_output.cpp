// Each row is written into one growing buffer, field by field, with no string of its own: a
// million rows go out this way.
#include "batch/schedule_output.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "batch/json_text.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

bool needsQuotes(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; });
}

void appendCsvField(std::string& out, std::string_view text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// What a row puts in an input column: the field, or the shape's r or axis in an empty one.
struct FilledField {
    std::string_view text;
    bool shapeR = false;
    bool shapeAxis = false;
};

FilledField filledField(const ScheduleLayout& layout, std::span<const std::string_view> fields, std::size_t i,
                        const ScheduleRowResult& result)
{
    const bool shape = !result.failed() && result.shape && i < fields.size() && fields[i].empty();
    if (shape && layout.place(ScheduleColumn::R) == i) return {"", true, false};
    if (shape && layout.place(ScheduleColumn::Axis) == i) return {"", false, true};
    return {i < fields.size() ? fields[i] : std::string_view(), false, false};
}

char axisOf(const ScheduleRowResult& result) { return axisLetter(result.shape->axis); }

// The most a solved row adds to a plain record's text: an r and an axis filled in and again
// added, the four results, the type and the commas.
constexpr std::size_t kSolvedRowRoom = 6 * kShortestDecimalRoom + 16;

char* writeText(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// A shape's r, written once when the shape was first named.
char* writeShapeR(char* at, const ScheduleRowResult& result)
{
    return result.shapeRText.empty() ? writeShortestDecimal(at, result.r) : writeText(at, result.shapeRText);
}

// A plain record is its own text again, with the shape's r and axis written into their
// fields where these are empty: its fields need no quotes and point into its text.
char* writeFilledText(char* at, const ScheduleLayout& layout, const CsvRecord& record, const ScheduleRowResult& result)
{
    struct Fill {
        const char* where;
        bool r;
    };
    std::array<Fill, 2> fills{};
    std::size_t count = 0;
    for (const ScheduleColumn filled : {ScheduleColumn::R, ScheduleColumn::Axis}) {
        const std::optional<std::size_t> place = layout.place(filled);
        if (result.shape && place && record.fields[*place].empty())
            fills[count++] = {record.fields[*place].data(), filled == ScheduleColumn::R};
    }
    if (count == 2 && fills[1].where < fills[0].where) std::swap(fills[0], fills[1]);
    const char* from = record.text.data();
    for (std::size_t i = 0; i < count; ++i) {
        at = writeText(at, std::string_view(from, static_cast<std::size_t>(fills[i].where - from)));
        if (fills[i].r)
            at = writeShapeR(at, result);
        else
            *at++ = axisOf(result);
        from = fills[i].where;
    }
    return writeText(at, std::string_view(from, static_cast<std::size_t>(record.text.data() + record.text.size() - from)));
}

// A solved plain record, the common row, written straight into the buffer.
void appendSolvedPlainRow(std::string& out, const ScheduleLayout& layout, const CsvRecord& record,
                          const ScheduleRowResult& result)
{
    const std::size_t start = out.size();
    out.resize(start + record.text.size() + kSolvedRowRoom);
    char* at = writeFilledText(out.data() + start, layout, record, result);
    if (layout.addsAxis) {
        *at++ = ',';
        if (result.shape) *at++ = axisOf(result);
    }
    if (layout.addsR) {
        *at++ = ',';
        at = writeShapeR(at, result);
    }
    const ColumnSolution& s = result.solution;
    for (const float value : {s.KLr, s.Scr, s.FS, s.Fa}) {
        *at++ = ',';
        at = writeShortestDecimal(at, value);
    }
    *at++ = ',';
    at = writeText(at, s.typeLabel);
    at = writeText(at, ",\n");
    out.resize(static_cast<std::size_t>(at - out.data()));
}

// The input's fields in their places, each quoted where it needs it.
void appendCsvFields(std::string& out, const ScheduleLayout& layout, std::span<const std::string_view> fields,
                     const ScheduleRowResult& result)
{
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
        if (i > 0) out += ',';
        const FilledField filled = filledField(layout, fields, i, result);
        if (filled.shapeR)
            appendShortestDecimal(out, result.r);
        else if (filled.shapeAxis)
            out += axisOf(result);
        else
            appendCsvField(out, filled.text);
    }
}

void appendCsvRow(std::string& out, const ScheduleLayout& layout, const CsvRecord& record,
                  const ScheduleRowResult& result)
{
    const bool solved = !result.failed();
    if (solved && record.plain && record.fields.size() == layout.names.size()) {
        appendSolvedPlainRow(out, layout, record, result);
        return;
    }
    if (record.plain && record.fields.size() == layout.names.size())
        out += record.text;  // a failed row fills nothing in
    else
        appendCsvFields(out, layout, record.fields, result);
    if (layout.addsAxis) {
        out += ',';
        if (solved && result.shape) out += axisOf(result);
    }
    if (layout.addsR) {
        out += ',';
        if (solved) appendShortestDecimal(out, result.r);
    }
    if (solved) {
        const ColumnSolution& s = result.solution;
        for (const float value : {s.KLr, s.Scr, s.FS, s.Fa}) {
            out += ',';
            appendShortestDecimal(out, value);
        }
        out += ',';
        out += s.typeLabel;
        out += ",\n";
    } else {
        out += ",,,,,";
        appendCsvField(out, result.error);
        out += '\n';
    }
}

void appendJsonNumber(std::string& out, std::string_view key, float value)
{
    out += ", ";
    appendJsonString(out, key);
    out += ": ";
    appendShortestDecimal(out, value);
}

void appendJsonText(std::string& out, std::string_view key, std::string_view value)
{
    out += ", ";
    appendJsonString(out, key);
    out += ": ";
    appendJsonString(out, value);
}

// The input's columns stay texts, as read (an r or axis filled in from a shape too); the
// added columns are numbers, but for Type and error.
void appendJsonRow(std::string& out, const ScheduleLayout& layout, std::span<const std::string_view> fields,
                   const ScheduleRowResult& result)
{
    const bool solved = !result.failed();
    std::string shapeText;
    out += '{';
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
        if (i > 0) out += ", ";
        appendJsonString(out, layout.names[i]);
        out += ": ";
        const FilledField filled = filledField(layout, fields, i, result);
        shapeText.clear();
        if (filled.shapeR)
            appendShortestDecimal(shapeText, result.r);
        else if (filled.shapeAxis)
            shapeText += axisOf(result);
        appendJsonString(out, filled.shapeR || filled.shapeAxis ? std::string_view(shapeText) : filled.text);
    }
    if (!solved) {
        appendJsonText(out, "error", result.error);
        out += "}\n";
        return;
    }
    if (layout.addsAxis && result.shape) appendJsonText(out, "axis", std::string(1, axisOf(result)));
    if (layout.addsR) appendJsonNumber(out, "r", result.r);
    const ColumnSolution& s = result.solution;
    appendJsonNumber(out, "KLr", s.KLr);
    appendJsonNumber(out, "Scr", s.Scr);
    appendJsonNumber(out, "FS", s.FS);
    appendJsonNumber(out, "Fa", s.Fa);
    appendJsonText(out, "Type", s.typeLabel);
    out += "}\n";
}

}  // namespace

void appendScheduleHeader(std::string& out, const ScheduleLayout& layout, OutputFormat format)
{
    if (format == OutputFormat::Json) return;
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
        if (i > 0) out += ',';
        appendCsvField(out, layout.names[i]);
    }
    if (layout.addsAxis) out += ",axis";
    if (layout.addsR) out += ",r";
    for (const std::string_view name : kScheduleResultNames) {
        out += ',';
        out += name;
    }
    out += '\n';
}

void appendScheduleRow(std::string& out, const ScheduleLayout& layout, const CsvRecord& record,
                       const ScheduleRowResult& result, OutputFormat format)
{
    if (format == OutputFormat::Json)
        appendJsonRow(out, layout, record.fields, result);
    else
        appendCsvRow(out, layout, record, result);
}

}  // namespace brelko
