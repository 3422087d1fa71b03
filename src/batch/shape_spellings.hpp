// The shapes a schedule has named, by the spelling of the name and of the axis as written:
// what the shape table gave for them, with r already written as its shortest decimal, since
// a schedule names a few shapes over and over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/shape_table.hpp"

namespace brelko {

struct SpelledShape {
    ShapeRadius radius;
    std::string rText;
};

class ShapeSpellings {
public:
    // What was kept for these very spellings, or nullptr.
    const SpelledShape* find(std::string_view shape, std::string_view axis) const;
    // Kept in the place of these spellings, in place of whatever was kept there.
    const SpelledShape& keep(std::string_view shape, std::string_view axis, const ShapeRadius& radius);

private:
    // One place for each spelling, picked by its hash: a schedule of ever new spellings keeps
    // at most this many, and two spellings of one place take turns in it.
    static constexpr std::size_t kPlaces = 1024;
    struct Place {
        bool used = false;
        std::string shape, axis;
        SpelledShape spelled;
    };
    static std::size_t placeOf(std::string_view shape, std::string_view axis);

    std::vector<Place> places_;  // made with the first shape kept
};

}  // namespace brelko
