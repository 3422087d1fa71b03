// Names are compared as keys: upper case, without blanks. A lookup is a binary search of the
// table's lookup order; only a name that spells nothing pays for the walk over every label
// that finds the nearest ones.
#include "batch/shape_table.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "batch/option_values.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {

namespace {

// Turns a typed shape name into records of the shape table. Names pass through shapeKey first, and
// splitHalf then takes off a "US:" or "SI:", so the matching functions work on an upper-case key
// without blanks. readShapeOption is the path of a command value: it looks the key up, refuses
// none or two matches, then settles the axis and its r. Results are pointers into shapeRecords(),
// not copies, and each view of a key is valid only while the string it was cut from lives.
constexpr std::string_view kMultiplicationSign = "\xC3\x97";  // ×, as engineers write W14×90
constexpr std::string_view kUsPrefix = "US:";
constexpr std::string_view kSiPrefix = "SI:";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A key without its "US:" or "SI:", and the half that prefix picks.
struct KeyParts {
    // A view into the string given to splitHalf, so that string must outlive the parts.
    std::string_view key;
    std::optional<ShapeUnits> units;
};

KeyParts splitHalf(std::string_view key)
{
    // The prefixes are compared in upper case, so the argument must come from shapeKey: "us:
    // w14x90" arrives as "US:W14X90" and leaves as W14X90 with Inches.
    if (key.starts_with(kUsPrefix)) return {key.substr(kUsPrefix.size()), ShapeUnits::Inches};
    if (key.starts_with(kSiPrefix)) return {key.substr(kSiPrefix.size()), ShapeUnits::Millimetres};
    return {key, std::nullopt};
}

// The label's key against a key, byte by byte: negative, zero or positive.
int compareLabel(const char* label, std::string_view key)
{
    std::size_t i = 0;
    for (; label[i] != '\0' && i < key.size(); ++i) {
        // Only the label is folded here; the key must already be upper case. Comparing as unsigned
        // bytes gives one order whether or not the platform's char is signed.
        const auto a = static_cast<unsigned char>(upper(label[i]));
        const auto b = static_cast<unsigned char>(key[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    // A label that ends first sorts first: W14X9 comes before W14X90.
    if (label[i] == '\0') return i == key.size() ? 0 : -1;
    return 1;
}

std::string labelKey(const char* label)
{
    // Labels get no more than a change of case, here and in compareLabel, so one holding a blank
    // or "×" could not match a key from shapeKey.
    std::string key(label);
    std::transform(key.begin(), key.end(), key.begin(), upper);
    return key;
}

// The records whose label's key is `key`, as a range of the lookup order.
std::span<const std::uint16_t> recordsWithKey(std::string_view key)
{
    const std::span<const std::uint16_t> order = shapeLookupOrder();
    const std::span<const ShapeRecord> records = shapeRecords();
    // Both searches need the lookup order sorted as compareLabel sorts. The first skips the
    // smaller labels, the second starts there and skips the equal ones; for an unknown key both
    // stop at the same place and the range is empty.
    const auto first = std::partition_point(order.begin(), order.end(),
                                            [&](std::uint16_t at) { return compareLabel(records[at].label, key) < 0; });
    const auto last = std::partition_point(first, order.end(),
                                           [&](std::uint16_t at) { return compareLabel(records[at].label, key) == 0; });
    return {first, last};
}

// Two shapes at most (a label in both halves), without allocating: the schedule's hot path.
struct NamedShapes {
    std::array<const Shape*, 2> shapes{};
    std::size_t count = 0;
};

NamedShapes namedShapes(std::string_view name)
{
    // Kept in a local because parts.key points into it throughout the loop.
    const std::string key = shapeKey(name);
    const KeyParts parts = splitHalf(key);
    NamedShapes named;
    for (const std::uint16_t at : recordsWithKey(parts.key)) {
        const Shape& shape = shapeRecords()[at];
        if (parts.units && shape.units != *parts.units) continue;
        // The bound keeps a third record with the same key from being written past the array.
        if (named.count < named.shapes.size()) named.shapes[named.count++] = &shape;
    }
    return named;
}

constexpr int kEdit = 2;  // costs in half edits
constexpr int kLookalike = 1;

bool lookalikes(char a, char b)
{
    const auto pair = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
    return pair('O', '0') || pair('I', '1') || pair('L', '1');
}

// Edits from one key to the other, adjacent swaps included (optimal string alignment).
int editCost(std::string_view from, std::string_view to)
{
    // Three rows of the cost table are enough: a cell looks one row back for an edit and two rows
    // back for a swap. W14X9O against W14X90 costs 1, W14X91 against it costs 2.
    const std::size_t columns = to.size() + 1;
    std::vector<int> previous2(columns), previous(columns), current(columns);
    for (std::size_t j = 0; j < columns; ++j) previous[j] = static_cast<int>(j) * kEdit;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = static_cast<int>(i) * kEdit;
        for (std::size_t j = 1; j < columns; ++j) {
            const char a = from[i - 1];
            const char b = to[j - 1];
            const int change = a == b ? 0 : (lookalikes(a, b) ? kLookalike : kEdit);
            int cost = std::min({previous[j - 1] + change, previous[j] + kEdit, current[j - 1] + kEdit});
            // The last two characters are crossed, so both are settled for one edit on top of the
            // cost before them: W41X90 against W14X90 costs 2, where two changes would cost 4.
            if (i > 1 && j > 1 && a == to[j - 2] && from[i - 2] == b) cost = std::min(cost, previous2[j - 2] + kEdit);
            current[j] = cost;
        }
        // The two swaps rotate the rows without copying: previous2 takes row i - 1, previous takes
        // row i, and current gets the oldest row, which the next pass overwrites.
        std::swap(previous2, previous);
        std::swap(previous, current);
    }
    return previous[to.size()];
}

bool globMatches(std::string_view pattern, std::string_view text)
{
    // Only the latest "*" is remembered. On a mismatch it takes in one more character and matching
    // resumes after it: for W*90 against W990 the first 9 fits, the second is not 0, so the star
    // absorbs a 9 and the retry succeeds.
    std::size_t p = 0, t = 0, starAt = std::string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string radiusText(const Shape& shape, Axis axis)
{
    // Starting from a std::string matters: adding a char to a literal would move a pointer instead
    // of joining text.
    return std::string(1, axisLetter(axis)) + " (r = " + shortestDecimal(radiusOf(shape, axis)) + " " +
           std::string(unitsName(shape.units)) + ")";
}

[[noreturn]] void refuseMissingAxis(std::string_view option, const Shape& shape, Axis axis)
{
    std::vector<std::string> axes;
    for (const Axis given : {Axis::X, Axis::Y, Axis::Z})
        if (radiusOf(shape, given) != 0) axes.push_back(radiusText(shape, given));
    std::string listed;
    for (std::size_t i = 0; i < axes.size(); ++i)
        listed += (i == 0 ? "" : (i + 1 == axes.size() ? " and " : ", ")) + axes[i];
    refuseOption(option, std::string(shape.label) + " has no " + axisLetter(axis) + " axis; its axes are " + listed);
}

[[noreturn]] void refuseUnknownName(std::string_view option, std::string_view name)
{
    std::string problem = "no shape is named " + quotedValue(name);
    const std::vector<const Shape*> nearest = nearestShapes(name);
    for (std::size_t i = 0; i < nearest.size(); ++i)
        problem += (i == 0 ? "; the nearest: " : ", ") + std::string(nearest[i]->label);
    refuseOption(option, problem);
}

[[noreturn]] void refuseAmbiguousName(std::string_view option, std::string_view name, const Shape& shape)
{
    // Both shapes were found under one key, so the first one's label behind either prefix spells
    // the one meant.
    const std::string label = shape.label;
    refuseOption(option, quotedValue(name) + " is both a US shape (in inches) and an SI one (in millimetres): write " +
                             std::string(kUsPrefix) + label + " or " + std::string(kSiPrefix) + label);
}

Axis readAxis(std::string_view option, std::string_view text)
{
    // Axis names are folded like shape names, so " y " is Y and even "×" is read as X.
    const std::string key = shapeKey(text);
    if (key == "X") return Axis::X;
    if (key == "Y") return Axis::Y;
    if (key == "Z") return Axis::Z;
    refuseOption(option, quotedValue(text) + " is not x, y or z");
}

}  // namespace

std::string shapeKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The sign takes two bytes; the extra step together with the loop's own passes both. Other
        // multi-byte characters stay in the key unchanged, since upper touches only a to z.
        if (name.substr(i).starts_with(kMultiplicationSign)) {
            key += 'X';
            i += kMultiplicationSign.size() - 1;
        } else if (name[i] != ' ' && name[i] != '\t') {
            key += upper(name[i]);
        }
    }
    return key;
}

std::vector<const Shape*> shapesNamed(std::string_view name)
{
    const NamedShapes named = namedShapes(name);
    return {named.shapes.begin(), named.shapes.begin() + static_cast<std::ptrdiff_t>(named.count)};
}

std::vector<const Shape*> nearestShapes(std::string_view name, std::size_t most)
{
    const std::string key = shapeKey(name);
    // The prefix is left out of the comparison, as it would add edits to every label; the half it
    // picks does not limit the search.
    const std::string_view wanted = splitHalf(key).key;
    int least = std::numeric_limits<int>::max();
    std::vector<const Shape*> nearest;
    for (const std::uint16_t at : shapeLookupOrder()) {
        const Shape& shape = shapeRecords()[at];
        const int cost = editCost(wanted, labelKey(shape.label));
        // A cheaper label empties the list, so what remains are the ties at the least cost, in
        // lookup order.
        if (cost < least) {
            least = cost;
            nearest.clear();
        }
        // A label in both halves is named once.
        const bool named = !nearest.empty() && std::string_view(nearest.back()->label) == shape.label;
        // Labels with equal keys are neighbours in the lookup order, so comparing with the last
        // one kept is enough.
        if (cost == least && !named && nearest.size() < most) nearest.push_back(&shape);
    }
    return nearest;
}

std::vector<const Shape*> shapesMatching(std::string_view pattern)
{
    const std::string key = shapeKey(pattern);
    const KeyParts parts = splitHalf(key);
    // Without "*" the pattern is a prefix: W14 lists every label that begins so, while *X90 needs
    // the whole label to fit. An empty pattern lists the whole table, and "US:" alone lists its
    // half.
    const bool wildcards = parts.key.find('*') != std::string_view::npos;
    std::vector<const Shape*> matching;
    for (const Shape& shape : shapeRecords()) {
        if (parts.units && shape.units != *parts.units) continue;
        const std::string label = labelKey(shape.label);
        if (wildcards ? globMatches(parts.key, label) : label.starts_with(parts.key)) matching.push_back(&shape);
    }
    return matching;
}

float radiusOf(const Shape& shape, Axis axis)
{
    switch (axis) {
    case Axis::X: return shape.rx;
    case Axis::Y: return shape.ry;
    case Axis::Z: return shape.rz;
    }
    return 0;
}

Axis leastRadiusAxis(const Shape& shape)
{
    Axis least = Axis::X;
    for (const Axis axis : {Axis::Y, Axis::Z}) {
        const float r = radiusOf(shape, axis);
        // An r of 0 means none is given and must not win as the least. The strict comparison keeps
        // the earlier axis on a tie.
        if (r != 0 && r < radiusOf(shape, least)) least = axis;
    }
    return least;
}

char axisLetter(Axis axis)
{
    switch (axis) {
    case Axis::X: return 'x';
    case Axis::Y: return 'y';
    case Axis::Z: return 'z';
    }
    return 'x';
}

std::string_view unitsName(ShapeUnits units) { return units == ShapeUnits::Inches ? "in" : "mm"; }

ShapeRadius readShapeOption(std::string_view shapeOption, std::string_view name, std::string_view axisOption,
                            std::string_view axis)
{
    // Tested on the key, so a value of blanks alone is reported as empty and not as an unknown
    // name.
    if (shapeKey(name).empty()) refuseOption(shapeOption, "the value is empty");
    const NamedShapes named = namedShapes(name);
    if (named.count == 0) refuseUnknownName(shapeOption, name);
    if (named.count > 1) refuseAmbiguousName(shapeOption, name, *named.shapes[0]);
    const Shape& shape = *named.shapes[0];
    const Axis chosen = shapeKey(axis).empty() ? leastRadiusAxis(shape) : readAxis(axisOption, axis);
    const float r = radiusOf(shape, chosen);
    // A stored 0 stands for an axis the shape lacks, so it is refused here and never returned as a
    // radius.
    if (r == 0) refuseMissingAxis(axisOption, shape, chosen);
    return {&shape, chosen, r};
}

}  // namespace brelko
