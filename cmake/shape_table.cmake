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

# A figure as a float literal; "–" (not given) is 0, which no published figure is.
function(figure text line result)
  if(text STREQUAL "–")
    set(${result} "0" PARENT_SCOPE)
  elseif(text MATCHES "^[0-9]+\\.[0-9]+$" AND NOT text MATCHES "^0+\\.0+$")
    set(${result} "${text}f" PARENT_SCOPE)
  elseif(text MATCHES "^[0-9]+$" AND NOT text MATCHES "^0+$")
    set(${result} "${text}.0f" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${INPUT}: \"${text}\" on line ${line} is no figure of a shape")
  endif()
endfunction()

set(US_records "")
set(SI_records "")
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
  foreach(half IN LISTS halves)
    list(GET fields ${${half}_positions} picked)
    list(POP_FRONT picked label A rx ry rz)
    if(NOT label MATCHES "^[0-9A-Za-z./-]+$")
      message(FATAL_ERROR "${INPUT}: \"${label}\" on line ${line_number} is no shape label")
    endif()
    set(literals "")
    foreach(value A rx ry rz)
      figure("${${value}}" ${line_number} literal)
      list(APPEND literals ${literal})
    endforeach()
    list(JOIN literals ", " literals)
    string(APPEND ${half}_records "    {\"${label}\", \"${type}\", ShapeUnits::${${half}_units}, ${literals}},\n")
    string(TOUPPER "${label}" key)
    list(APPEND keys "${key} ${half} ${shape_count}")
  endforeach()
  math(EXPR shape_count "${shape_count} + 1")
endforeach()

# The lookup order: every label upper-cased, sorted byte by byte, as positions in the table
# (the US half first, then the SI half). A blank sorts below every character of a label, so a
# label sorts before the labels it is a prefix of.
list(SORT keys COMPARE STRING)
set(order "")
set(on_line 0)
foreach(entry IN LISTS keys)
  string(REGEX MATCH "(US|SI) ([0-9]+)$" at "${entry}")
  set(at ${CMAKE_MATCH_2})
  if(CMAKE_MATCH_1 STREQUAL SI)
    math(EXPR at "${at} + ${shape_count}")
  endif()
  string(APPEND order "${at},")
  math(EXPR on_line "${on_line} + 1")
  if(on_line EQUAL 16)
    string(APPEND order "\n    ")
    set(on_line 0)
  else()
    string(APPEND order " ")
  endif()
endforeach()
math(EXPR record_count "${shape_count} * 2")

file(WRITE "${OUTPUT}.new"
"// Made at build time by cmake/shape_table.cmake from data/aisc-shapes-database-v16.0.csv; not
// to be edited. Label, type, units, A, rx, ry, rz; 0 where the database gives no figure.
#include \"batch/shape_data.hpp\"

namespace brelko {

namespace {

constexpr ShapeRecord kShapeRecords[${record_count}] = {
${US_records}${SI_records}};

constexpr std::uint16_t kShapeLookupOrder[${record_count}] = {
    ${order}};

}  // namespace

std::span<const ShapeRecord> shapeRecords() { return kShapeRecords; }
std::span<const std::uint16_t> shapeLookupOrder() { return kShapeLookupOrder; }

}  // namespace brelko
")
# Written only when it changed, so that a reconfigure rebuilds nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
