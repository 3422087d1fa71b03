// The shape table made at build time from data/aisc-shapes-database-v16.0.csv by
// cmake/shape_table.cmake: one record for each US label and one for each SI label.
#pragma once

#include <cstdint>
#include <span>

namespace brelko {

// The unit of a record's radii (and of its area, squared): a US label's figures are in
// inches, an SI label's in millimetres.
enum class ShapeUnits : std::uint8_t { Inches, Millimetres };

// The figures as published, each rounded once to single precision; 0 where the database
// gives none (rz is given for single angles only).
struct ShapeRecord {
    const char* label;  // as published: "W14X90", "Pipe20STD", "L4X4X1/2"
    const char* type;   // "W", "HSS", "2L", ...
    ShapeUnits units;
    float A, rx, ry, rz;
};

// Every US record in the database's order, then every SI record in the same order.
std::span<const ShapeRecord> shapeRecords();
// Positions in shapeRecords() sorted by the upper-cased label, byte by byte.
std::span<const std::uint16_t> shapeLookupOrder();

}  // namespace brelko
