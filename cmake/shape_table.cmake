# Makes the C++ shape table from the published shapes database, at build time in every build
# (native and WebAssembly alike, as it needs nothing but CMake):
#   cmake -DINPUT=data/aisc-shapes-database-v16.0.csv -DPROVENANCE=data/README.md
#         -DOUTPUT=shape_data.cpp -P cmake/shape_table.cmake
# The file must be the copy whose sha256 the provenance states. Its header names repeat in the
# US and the SI half, so the columns are found by position: the first Type, the first and the
# second AISC_Manual_Label, A, rx, ry and rz. Every figure is a plain decimal or "–" (not
# given); anything else stops the build, so a changed file cannot slip in wrong numbers.
cmake_minimum_required(VERSION 3.20)

foreach(variable INPUT PROVENANCE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "shape_table.cmake: ${variable} is not set")
  endif()
endforeach()

file(READ "${PROVENANCE}" provenance)
if(NOT provenance MATCHES "sha256 ([0-9a-f]+)")
  message(FATAL_ERROR "${PROVENANCE} states no sha256 of the shapes database")
endif()
set(expected_digest "${CMAKE_MATCH_1}")
file(SHA256 "${INPUT}" digest)
if(NOT digest STREQUAL expected_digest)
  message(FATAL_ERROR "${INPUT} is not the published copy: sha256 ${digest}, ${PROVENANCE} states ${expected_digest}")
endif()

file(STRINGS "${INPUT}" lines ENCODING UTF-8)
list(POP_FRONT lines header)
string(REPLACE "," ";" header "${header}")
list(LENGTH header field_count)

# The positions of the n-th column named `name` (n counted from 1).
function(column_position name occurrence result)
  set(seen 0)
  set(position 0)
  foreach(field IN LISTS header)
    if(field STREQUAL name)
      math(EXPR seen "${seen} + 1")
      if(seen EQUAL occurrence)
        set(${result} ${position} PARENT_SCOPE)
        return()
      endif()
    endif()
    math(EXPR position "${position} + 1")
  endforeach()
  message(FATAL_ERROR "${INPUT} has no column ${name} number ${occurrence}")
endfunction()

column_position(Type 1 type_at)
set(halves US SI)
set(US_units Inches)
set(SI_units Millimetres)
foreach(half IN LISTS halves)
  if(half STREQUAL US)
    set(occurrence 1)
  else()
    set(occurrence 2)
  endif()
  set(${half}_positions "")
  foreach(name AISC_Manual_Label A rx ry rz)
    column_position(${name} ${occurrence} position)
    list(APPEND ${half}_positions ${position})
  endforeach()
endforeach()

# A figure as a whole number: its published digits times 4 plus the count of digits after the
# point (0 to 3), so that the table keeps each figure exactly as published, one column's
# figures together (a third of the float records' size once compressed). At most seven
# digits, so that the digits are exact in single precision and one division by an exact power
# of ten rounds them as a float literal of the same text is rounded. "–" (not given) is 0,
# which no published figure is.
function(figure text line result)
  if(text STREQUAL "–")
    set(${result} 0 PARENT_SCOPE)
    return()
  endif()
  if(text MATCHES "^([0-9]+)\\.([0-9]+)$")
    set(digits "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    string(LENGTH "${CMAKE_MATCH_2}" places)
  elseif(text MATCHES "^[0-9]+$")
    set(digits "${text}")
    set(places 0)
  else()
    message(FATAL_ERROR "${INPUT}: \"${text}\" on line ${line} is no figure of a shape")
  endif()
  string(REGEX REPLACE "^0+" "" digits "${digits}")
  string(LENGTH "${digits}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "${INPUT}: \"${text}\" on line ${line} is no figure of a shape")
  endif()
  if(length GREATER 7 OR places GREATER 3)
    message(FATAL_ERROR "${INPUT}: \"${text}\" on line ${line} has more digits than the table keeps")
  endif()
  math(EXPR coded "${digits} * 4 + ${places}")
  set(${result} ${coded} PARENT_SCOPE)
endfunction()

# How many characters a label shares with the start of the one before it in the table: the
# labels are kept as the rest after those, which halves them compressed.
function(shared_start previous label result)
  string(LENGTH "${previous}" previous_length)
  string(LENGTH "${label}" length)
  if(previous_length LESS length)
    set(length ${previous_length})
  endif()
  set(shared 0)
  while(shared LESS length)
    string(SUBSTRING "${previous}" ${shared} 1 a)
    string(SUBSTRING "${label}" ${shared} 1 b)
    if(NOT a STREQUAL b)
      break()
    endif()
    math(EXPR shared "${shared} + 1")
  endwhile()
  set(${result} ${shared} PARENT_SCOPE)
endfunction()

# Comma-separated items, sixteen to a line.
function(join_lines items result)
  set(text "")
  set(on_line 0)
  foreach(item IN LISTS items)
    string(APPEND text "${item},")
    math(EXPR on_line "${on_line} + 1")
    if(on_line EQUAL 16)
      string(APPEND text "\n    ")
      set(on_line 0)
    else()
      string(APPEND text " ")
    endif()
  endforeach()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

set(label_bytes 0)
foreach(half IN LISTS halves)
  set(${half}_labels "")
  set(${half}_starts "")
  set(${half}_previous "")
  foreach(value A rx ry rz)
    set(${half}_${value} "")
  endforeach()
endforeach()
set(types "")
set(row_types "")
set(keys "")
set(line_number 1)
set(shape_count 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^,*$")
    continue()
  endif()
  string(REPLACE "," ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL field_count)
    message(FATAL_ERROR "${INPUT}: line ${line_number} has ${count} fields, the header ${field_count}")
  endif()
  list(GET fields ${type_at} type)
  if(NOT type MATCHES "^[0-9A-Z]+$")
    message(FATAL_ERROR "${INPUT}: \"${type}\" on line ${line_number} is no shape type")
  endif()
  list(FIND types "${type}" type_index)
  if(type_index EQUAL -1)
    list(LENGTH types type_index)
    list(APPEND types "${type}")
  endif()
  list(APPEND row_types ${type_index})
  foreach(half IN LISTS halves)
    list(GET fields ${${half}_positions} picked)
    list(POP_FRONT picked label A rx ry rz)
    if(NOT label MATCHES "^[0-9A-Za-z./-]+$")
      message(FATAL_ERROR "${INPUT}: \"${label}\" on line ${line_number} is no shape label")
    endif()
    shared_start("${${half}_previous}" "${label}" shared)
    list(APPEND ${half}_starts ${shared})
    string(SUBSTRING "${label}" ${shared} -1 rest)
    # Literals of their own, so that a label's first digit never joins the "\0" before it.
    string(APPEND ${half}_labels "    \"${rest}\\0\"\n")
    set(${half}_previous "${label}")
    string(LENGTH "${label}" length)
    math(EXPR label_bytes "${label_bytes} + ${length} + 1")
    foreach(value A rx ry rz)
      figure("${${value}}" ${line_number} coded)
      list(APPEND ${half}_${value} ${coded})
    endforeach()
    string(TOUPPER "${label}" key)
    list(APPEND keys "${key} ${half} ${shape_count}")
  endforeach()
  math(EXPR shape_count "${shape_count} + 1")
endforeach()

# The lookup order: every label upper-cased, sorted byte by byte, as positions in the table
# (the US half first, then the SI half). A blank sorts below every character of a label, so a
# label sorts before the labels it is a prefix of. Kept as the step from each position to the
# next, which repeat and so compress to a quarter of the positions.
list(SORT keys COMPARE STRING)
set(steps "")
set(previous 0)
foreach(entry IN LISTS keys)
  string(REGEX MATCH "(US|SI) ([0-9]+)$" at "${entry}")
  set(at ${CMAKE_MATCH_2})
  if(CMAKE_MATCH_1 STREQUAL SI)
    math(EXPR at "${at} + ${shape_count}")
  endif()
  math(EXPR step "${at} - ${previous}")
  list(APPEND steps ${step})
  set(previous ${at})
endforeach()
math(EXPR record_count "${shape_count} * 2")

join_lines("${steps}" steps)
join_lines("${row_types}" row_types)
join_lines("${US_starts};${SI_starts}" label_starts)
# Each figure as the step from the one before it in its column (the first from 0), zigzagged
# (2s for a step s from 0 up, -2s-1 below) and kept as four planes of bytes, the lowest first:
# neighbouring shapes have near figures, so the planes are mostly small repeating bytes and
# compress to two thirds of the figures themselves.
set(planes 0 1 2 3)
foreach(plane IN LISTS planes)
  set(figure_plane_${plane} "")
endforeach()
foreach(value A rx ry rz)
  set(previous 0)
  foreach(coded IN LISTS US_${value} SI_${value})
    math(EXPR step "${coded} - ${previous}")
    set(previous ${coded})
    if(step LESS 0)
      math(EXPR step "-2 * ${step} - 1")
    else()
      math(EXPR step "2 * ${step}")
    endif()
    foreach(plane IN LISTS planes)
      math(EXPR byte "(${step} >> (8 * ${plane})) & 255")
      list(APPEND figure_plane_${plane} ${byte})
    endforeach()
  endforeach()
endforeach()
set(figure_planes "")
foreach(plane IN LISTS planes)
  join_lines("${figure_plane_${plane}}" bytes)
  string(APPEND figure_planes "    {${bytes}},\n")
endforeach()
set(type_names "")
foreach(type IN LISTS types)
  string(APPEND type_names "\"${type}\", ")
endforeach()

file(WRITE "${OUTPUT}.new"
"// Made at build time by cmake/shape_table.cmake from data/aisc-shapes-database-v16.0.csv; not
// to be edited. The table is kept column by column, which compresses to a third of the records
// it is unpacked into at the first lookup.
#include <cstddef>
#include <vector>

#include \"batch/shape_data.hpp\"

namespace brelko {

namespace {

constexpr std::size_t kShapeCount = ${shape_count};
constexpr std::size_t kRecordCount = ${record_count};

constexpr const char* kTypeNames[] = {${type_names}};
// Each database row's type, as a position in kTypeNames.
constexpr std::uint8_t kRowTypes[kShapeCount] = {
    ${row_types}};

// The labels, the US half's then the SI half's: each is the first kLabelStarts characters of
// the label before it (none for the first of a half) and then its rest in kLabelRests,
// followed by a zero byte.
constexpr std::uint8_t kLabelStarts[kRecordCount] = {
    ${label_starts}};
constexpr char kLabelRests[] =
${US_labels}${SI_labels}    \"\";
constexpr std::size_t kLabelBytes = ${label_bytes};

// A, rx, ry and rz of every record, each the published digits times 4 plus the count of
// digits after the point (0 where the database gives no figure), kept column by column as the
// step from the figure before, zigzagged, in four planes of bytes: the lowest bytes of every
// step, then the next ones.
constexpr std::uint8_t kFigureSteps[4][4 * kRecordCount] = {
${figure_planes}};

// The lookup order as the step from each position to the next, the first from 0.
constexpr std::int16_t kLookupSteps[kRecordCount] = {
    ${steps}};

// The published figure: exact digits divided once by an exact power of ten, which rounds as
// the compiler rounds a float literal of the same text.
float publishedFigure(std::uint32_t coded)
{
    constexpr float kPowersOfTen[] = {1.0f, 10.0f, 100.0f, 1000.0f};
    return static_cast<float>(coded / 4) / kPowersOfTen[coded % 4];
}

// Unpacked where it stays, so that the records' labels point into the table's own text.
struct ShapeTable {
    std::vector<char> labels;
    std::vector<ShapeRecord> records;
    std::vector<std::uint16_t> order;

    ShapeTable()
    {
        labels.reserve(kLabelBytes);
        std::vector<std::size_t> starts;
        starts.reserve(kRecordCount);
        const char* rest = kLabelRests;
        std::size_t previous = 0;
        for (std::size_t at = 0; at < kRecordCount; ++at) {
            starts.push_back(labels.size());
            for (std::size_t i = 0; i < kLabelStarts[at]; ++i) labels.push_back(labels[previous + i]);
            while (*rest != '\\0') labels.push_back(*rest++);
            labels.push_back(*rest++);
            previous = starts.back();
        }
        records.reserve(kRecordCount);
        std::uint32_t coded[4] = {};
        for (std::size_t at = 0; at < kRecordCount; ++at) {
            float figures[4];
            for (std::size_t column = 0; column < 4; ++column) {
                const std::size_t i = column * kRecordCount + at;
                const std::uint32_t step = kFigureSteps[0][i] | kFigureSteps[1][i] << 8 |
                                           kFigureSteps[2][i] << 16 | std::uint32_t{kFigureSteps[3][i]} << 24;
                // Unsigned, so that a step down wraps to the figure below.
                coded[column] += (step >> 1) ^ (0u - (step & 1u));
                figures[column] = publishedFigure(coded[column]);
            }
            const bool us = at < kShapeCount;
            records.push_back({labels.data() + starts[at], kTypeNames[kRowTypes[us ? at : at - kShapeCount]],
                               us ? ShapeUnits::Inches : ShapeUnits::Millimetres, figures[0], figures[1],
                               figures[2], figures[3]});
        }
        order.reserve(kRecordCount);
        int position = 0;
        for (const std::int16_t step : kLookupSteps) {
            position += step;
            order.push_back(static_cast<std::uint16_t>(position));
        }
    }
};

const ShapeTable& shapeTable()
{
    static const ShapeTable table;
    return table;
}

}  // namespace

std::span<const ShapeRecord> shapeRecords() { return shapeTable().records; }
std::span<const std::uint16_t> shapeLookupOrder() { return shapeTable().order; }

}  // namespace brelko
")
# Written only when it changed, so that a reconfigure rebuilds nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
