// A header name is compared without regard to case or the blanks around it, so that "fy",
// "FY" and " Fy " all name Fy.
#include "batch/schedule_layout.hpp"

#include <algorithm>

#include "batch/option_values.hpp"
#include "console/utf8.hpp"

namespace brelko {

namespace {

// Finds which input column holds each known name and whether r and axis must be added to the
// schedule's own columns. readScheduleLayout records the places cell by cell, then checks that the
// columns found go together. The order of kNames must follow the values of ScheduleColumn, since
// an index here is cast to a column and back.
constexpr std::array<std::string_view, kScheduleColumnCount> kNames{"id", "name", "E",     "Fy",  "K",
                                                                    "L",  "r",    "shape", "axis"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The result views the caller's characters. A text of blanks becomes empty and so matches no
// column.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool namesColumn(std::string_view name, std::string_view known)
{
    // The sizes are compared first because std::equal reads as many characters of the known name
    // as the other one has.
    return name.size() == known.size() &&
           std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) { return lower(a) == lower(b); });
}

std::optional<ScheduleColumn> knownColumn(std::string_view name)
{
    const std::string_view bare = trimmed(name);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (namesColumn(bare, kNames[i])) return static_cast<ScheduleColumn>(i);
    return std::nullopt;
}

[[noreturn]] void refuseHeader(const std::string& problem) { throw UsageError{"the header " + problem}; }

}  // namespace

bool isValidUtf8(std::string_view text)
{
    // Plain ASCII is valid as it stands and skips the decoding.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return true;
    return encodeUtf8(decodeUtf8(text)) == text;
}

std::string_view scheduleColumnName(ScheduleColumn column) { return kNames[static_cast<std::size_t>(column)]; }

ScheduleLayout readScheduleLayout(std::span<const std::string_view> header)
{
    ScheduleLayout layout;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!isValidUtf8(header[i])) refuseHeader("is not valid UTF-8");
        // Kept before the lookup, so that unknown columns have their names too and names[i] stays
        // the name of input column i.
        layout.names.emplace_back(header[i]);
        const std::optional<ScheduleColumn> column = knownColumn(header[i]);
        if (!column) continue;
        std::optional<std::size_t>& place = layout.at[static_cast<std::size_t>(*column)];
        // The place is already set when "fy" and " FY" both occur, as they name one column.
        if (place) refuseHeader("names the column " + std::string(scheduleColumnName(*column)) + " twice");
        place = i;
    }
    for (const ScheduleColumn needed : {ScheduleColumn::E, ScheduleColumn::Fy, ScheduleColumn::K, ScheduleColumn::L})
        if (!layout.place(needed)) refuseHeader("has no column " + std::string(scheduleColumnName(needed)));
    const bool shapes = layout.place(ScheduleColumn::Shape).has_value();
    // One of the two is enough, and both may be present.
    if (!layout.place(ScheduleColumn::R) && !shapes) refuseHeader("has no column r or shape");
    if (layout.place(ScheduleColumn::Axis) && !shapes) refuseHeader("has a column axis but no column shape");
    // With E, Fy, K, L and shape alone, both flags become true; with r in place of shape, both are
    // false.
    layout.addsAxis = shapes && !layout.place(ScheduleColumn::Axis);
    layout.addsR = !layout.place(ScheduleColumn::R);
    return layout;
}

}  // namespace brelko
