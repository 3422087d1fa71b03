// The scale of one axis of the column curve: bounds and ticks at round numbers (1, 2 or 5
// times a power of ten) covering the data, and the text of each tick label.
#pragma once

#include <string>
#include <vector>

namespace brelko {

struct AxisScale {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;  // fraction digits that the step needs

    std::vector<double> ticks() const;
    // low maps to 0, high to 1.
    double fraction(double value) const { return (value - low) / (high - low); }
    // Fixed notation with thousands separators ("22,500", "0.25"), or exponent notation for
    // magnitudes beyond what plain digits show well.
    std::string label(double value) const;
};

// Bounds that cover low to high in about eight steps, with steps of at least 1 when
// wholeSteps; an empty span is widened around its value.
AxisScale niceScale(double low, double high, bool wholeSteps);

}  // namespace brelko
