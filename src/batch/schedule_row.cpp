// The checks come in the order the command line makes them, so that a row with two faults
// gets the message its options would get. A number written plainly takes the quick reading,
// which gives the prompts' value bit for bit; any other goes through the prompts' reader.
#include "batch/schedule_row.hpp"

#include <algorithm>

#include "batch/option_values.hpp"
#include "batch/plain_number.hpp"
#include "batch/request_reading.hpp"

namespace brelko {

namespace {

// A plain record's fields lie in the reader's padded buffer, so a word may be read from each.
float readNumberField(ScheduleColumn column, std::string_view text, bool plainRecord)
{
    float value = 0;
    if (plainRecord ? readPlainNumberInWord(text, value) : readPlainNumber(text, value)) return value;
    // Reached when the quick reading declines the text; the column's name goes along so that a
    // refusal can name it.
    return readNumberOption(scheduleColumnName(column), text);
}

// The cast matters where char is signed: a byte 0xC3 would otherwise compare as -61 and pass for
// ASCII.
bool isAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// ASCII without control characters, as nearly every id and name is, needs no decoding.
void checkTextField(ScheduleColumn column, std::string_view text)
{
    const bool plain = text.size() <= 255 && isAscii(text) &&
                       std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c != 0x7F; });
    if (!plain) readTextOption(scheduleColumnName(column), text);
}

}  // namespace

// A column the header lacks reads as an empty field, so solveFields treats the two alike. The
// index is in range because solve() has already matched the field count to the header's.
std::string_view ScheduleRowSolver::field(std::span<const std::string_view> fields, ScheduleColumn column) const
{
    const std::optional<std::size_t> place = layout_.place(column);
    return place ? fields[*place] : std::string_view();
}

ColumnSolution ScheduleRowSolver::solveCase(const Material& material, const ColumnCase& column)
{
    if (const SlendernessLimit* limit = limits_.find(material)) return solveColumn(material, column, *limit);
    ColumnSolution solution = solveColumn(material, column);
    // Cc is taken from a solved case only, so one that faulted leaves nothing in limits_ for later
    // rows.
    if (solution.solved()) limits_.keep(material, slendernessLimit(solution.Cc));
    return solution;
}

const SpelledShape& ScheduleRowSolver::spelledShape(std::string_view shape, std::string_view axis)
{
    if (const SpelledShape* spelled = shapes_.find(shape, axis)) return *spelled;
    // readShapeOption runs before keep: when it throws, nothing is kept, and the same spelling is
    // read and refused again on a later row.
    return shapes_.keep(shape, axis, readShapeOption("shape", shape, "axis", axis));
}

void ScheduleRowSolver::solveFields(const CsvRecord& record)
{
    const std::span<const std::string_view> fields = record.fields;
    for (std::size_t i = 0; i < fields.size() && !record.plain; ++i)
        if (!isValidUtf8(fields[i]))
            throw UsageError{"the field of column " + quotedValue(layout_.names[i]) + " is not valid UTF-8"};
    const std::string_view r = field(fields, ScheduleColumn::R);
    const std::string_view shape = field(fields, ScheduleColumn::Shape);
    const std::string_view axis = field(fields, ScheduleColumn::Axis);
    // This test and the next leave exactly one of r and shape filled, which the choice of radius
    // below rests on: r 3.7 with shape W14X90 stops here, both empty stops at the next.
    if (!r.empty() && !shape.empty()) throw UsageError{"r and shape are both given: r comes from one of them"};
    if (r.empty() && shape.empty()) throw UsageError{"neither r nor shape is given"};
    if (!axis.empty() && shape.empty()) throw UsageError{"axis is taken with shape only"};
    if (!record.printable) checkTextField(ScheduleColumn::Name, field(fields, ScheduleColumn::Name));
    Material material;
    material.E = readNumberField(ScheduleColumn::E, field(fields, ScheduleColumn::E), record.plain);
    material.Fy = readNumberField(ScheduleColumn::Fy, field(fields, ScheduleColumn::Fy), record.plain);
    // Id waits until E and Fy are read: a row with a bad Fy and a bad id reports the Fy.
    if (!record.printable) checkTextField(ScheduleColumn::Id, field(fields, ScheduleColumn::Id));
    ColumnCase column;
    column.K = readNumberField(ScheduleColumn::K, field(fields, ScheduleColumn::K), record.plain);
    column.L = readNumberField(ScheduleColumn::L, field(fields, ScheduleColumn::L), record.plain);
    if (!shape.empty()) {
        const SpelledShape& spelled = spelledShape(shape, axis);
        result_.shape = spelled.radius;
        // A view into the entry in shapes_, not a copy: a later row's keep may overwrite that
        // entry, so it must be used before the next solve().
        result_.shapeRText = spelled.rText;
        column.r = spelled.radius.r;
    } else {
        column.r = readNumberField(ScheduleColumn::R, r, record.plain);
    }
    // K is checked after L and r are read, so an unreadable L is reported ahead of a K refused
    // here.
    checkEffectiveLength("K", column.K);
    result_.r = column.r;
    result_.solution = solveCase(material, column);
    // A fault the engine returns instead of throwing becomes the row's error, so failed() covers
    // both kinds.
    if (!result_.solution.solved()) result_.error = result_.solution.fault;
}

const ScheduleRowResult& ScheduleRowSolver::solve(const CsvRecord& record)
{
    const std::span<const std::string_view> fields = record.fields;
    // result_ is reused from row to row and failed() goes by error alone, so an old message would
    // fail this row too. r and solution are not reset and mean nothing when the row fails.
    result_.error.clear();
    result_.shape.reset();
    result_.shapeRText = {};
    if (fields.size() != layout_.names.size()) {
        result_.error = "the row has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                        ", the header " + std::to_string(layout_.names.size());
        return result_;
    }
    try {
        solveFields(record);
    } catch (const UsageError& refusal) {
        result_.error = refusal.message;
    }
    return result_;
}

}  // namespace brelko
