// Picture masks: a mask text is parsed once into literals and fields, then each item of a
// masked statement is rendered through it as UTF-8 text. Pure functions; the caller sends the
// text to the statement's target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brelko {

struct NumericField {
    int integerPositions = 0;  // "#" and "," before the point
    bool hasPoint = false;
    int fractionDigits = 0;
    bool grouping = false;
};

struct PicturePart {
    enum class Kind { Literal, Numeric, Text } kind;
    std::string literal;   // Literal: the characters as they stand
    NumericField numeric;  // Numeric: the field
};

struct PictureMask {
    std::vector<PicturePart> parts;  // neighbouring literal characters share one part
    bool hasField = false;
    bool hasOverlongField = false;  // a numeric field wider than 24 characters
};

// Never throws: a mask without a field or with an overlong field fails when an item meets it.
PictureMask parsePicture(std::string_view mask);

// Where a statement stands in its mask between items.
struct PictureCursor {
    std::size_t nextPart = 0;
    bool fieldPending = false;
};

using PictureItem = std::variant<float, std::int16_t, std::string_view>;

// Renders one item: the literals before the field when none is pending, the field, and the
// literals after it up to the next field (left pending) or the end of the mask.
// Throws FatalError (Illegal function call, Type mismatch) at PictureFormat.
std::string formatPicture(const PictureMask& mask, PictureCursor& cursor, const PictureItem& item);

// The same, appended to `out`, for a caller that collects the items of a line: no string of its
// own per item. A text item must not view `out`, which may move as it grows.
void appendPicture(std::string& out, const PictureMask& mask, PictureCursor& cursor, const PictureItem& item);

// The numeric field alone. isInteger: value holds a whole number whose exact digits are
// written; otherwise value is a widened single and is taken to 16 significant digits.
std::string formatNumericField(const NumericField& field, double value, bool isInteger);

}  // namespace brelko
