// Looking shapes up by name: the spellings a name is matched in, the names nearest to one that
// matches nothing, the axes of a shape and the one with the least r, and the listing patterns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/shape_data.hpp"

namespace brelko {

using Shape = ShapeRecord;

enum class Axis : std::uint8_t { X, Y, Z };

// A name matched without regard to case, blanks (spaces and tabs) or "×" for X:
// "w14x90", "W14 X 90" and "W14×90" all spell W14X90. "US:" or "SI:" before the name picks
// the half of the table when a label is in both (Pipe20STD is a 20 in pipe and DN 20).
std::string shapeKey(std::string_view name);

// Every shape a name spells: none, one, or the US and the SI shape of a label in both halves.
std::vector<const Shape*> shapesNamed(std::string_view name);

// The names nearest to one that spells no shape, nearest first, at most `most`: fewest edits
// (a character added, dropped, changed, or two swapped), where O for 0 and I or L for 1 count
// half an edit ("W14X9O" gives W14X90 alone).
std::vector<const Shape*> nearestShapes(std::string_view name, std::size_t most = 3);

// The shapes whose name starts with the pattern, or, when it holds "*", matches it whole
// with "*" standing for any characters; in the table's order. Matched as names are.
std::vector<const Shape*> shapesMatching(std::string_view pattern);

// r about an axis; 0 when the database gives none for the shape.
float radiusOf(const Shape& shape, Axis axis);
// The axis with the least r the database gives (the first of x, y, z on a tie).
Axis leastRadiusAxis(const Shape& shape);
char axisLetter(Axis axis);
// "in" or "mm".
std::string_view unitsName(ShapeUnits units);

// A shape's r as a column check takes it: the shape, the axis used and r about it.
struct ShapeRadius {
    const Shape* shape = nullptr;
    Axis axis = Axis::X;
    float r = 0;
};

// The shape a name spells and r about the axis named (x, y or z, in either case), or about
// the axis of least r when `axis` is empty. An unknown or ambiguous name, an axis that is
// none of the three or that the shape lacks throw UsageError, whose message starts with the
// option (or column) name: "--shape: no shape is named \"W14X9O\"; the nearest: W14X90".
ShapeRadius readShapeOption(std::string_view shapeOption, std::string_view name, std::string_view axisOption,
                            std::string_view axis);

}  // namespace brelko
