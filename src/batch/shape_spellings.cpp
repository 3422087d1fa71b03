/*
 * Remembers shape lookups in a fixed table of 1024 places: the two spellings hash to one place, a
 * search succeeds only if both match what lies there, and keeping a new pair overwrites it.
 */
#include "batch/shape_spellings.hpp"

#include <functional>

#include "batch/shortest_decimal.hpp"

namespace brelko {

std::size_t ShapeSpellings::placeOf(std::string_view shape, std::string_view axis)
{
    // An axis is a letter or nothing, mostly: its length and first byte tell it enough.
    const std::size_t axisKey = axis.size() << 8 | (axis.empty() ? 0u : static_cast<unsigned char>(axis.front()));
    // An axis "X" gives the key 256 + 88 = 344, an empty one 0, which leaves the shape's hash as
    // it is.
    std::size_t hash = std::hash<std::string_view>{}(shape) ^ (axisKey * 0x9E3779B97F4A7C15u);
    // The mask below keeps the low ten bits only, so higher bits are folded into them first.
    hash ^= hash >> 29;
    return hash & (kPlaces - 1);
}

const SpelledShape* ShapeSpellings::find(std::string_view shape, std::string_view axis) const
{
    if (places_.empty()) return nullptr;
    const Place& place = places_[placeOf(shape, axis)];
    return place.used && place.shape == shape && place.axis == axis ? &place.spelled : nullptr;
}

const SpelledShape& ShapeSpellings::keep(std::string_view shape, std::string_view axis, const ShapeRadius& radius)
{
    if (places_.empty()) places_.resize(kPlaces);
    Place& place = places_[placeOf(shape, axis)];
    place.used = true;
    // Both spellings are copied into strings, so the entry does not depend on the caller's text.
    place.shape = shape;
    place.axis = axis;
    place.spelled.radius = radius;
    place.spelled.rText = shortestDecimal(radius.r);
    return place.spelled;
}

}  // namespace brelko
