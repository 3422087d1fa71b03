// The columns of a schedule, from its header row: which of them the solve takes (id, name,
// E, Fy, K, L, r, shape, axis, named in any order and case), which it keeps as they are, and
// the columns its results add.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelko {

enum class ScheduleColumn : std::uint8_t { Id, Name, E, Fy, K, L, R, Shape, Axis };
inline constexpr std::size_t kScheduleColumnCount = 9;

struct ScheduleLayout {
    std::vector<std::string> names;                                     // the header's names, as written
    std::array<std::optional<std::size_t>, kScheduleColumnCount> at{};  // each known column's place
    bool addsAxis = false;  // shapes are given but the header has no axis column
    bool addsR = false;     // shapes are given but the header has no r column

    std::optional<std::size_t> place(ScheduleColumn column) const { return at[static_cast<std::size_t>(column)]; }
};

// The columns every result adds, after the input's own (and after axis and r when added).
inline constexpr std::array<std::string_view, 6> kScheduleResultNames{"KLr", "Scr", "FS", "Fa", "Type", "error"};

// Throws UsageError when the header cannot be used: a column the solve needs is missing (E,
// Fy, K, L, and r or shape), a known column is named twice, axis comes without shape, or a
// name is not valid UTF-8.
ScheduleLayout readScheduleLayout(std::span<const std::string_view> header);

// The canonical name of a known column: "id", "name", "E", "Fy", "K", "L", "r", "shape", "axis".
std::string_view scheduleColumnName(ScheduleColumn column);

// Bytes that are valid UTF-8 (checked quickly for ASCII, which nearly every field is).
bool isValidUtf8(std::string_view text);

}  // namespace brelko
