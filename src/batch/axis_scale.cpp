// Round tick steps and their labels.
#include "batch/axis_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brelko {

namespace {

// niceScale divides the span by this and then only rounds the step up, so the span itself holds at
// most eight steps. A span of 200 gives 25, which becomes 50.
constexpr double kStepsWanted = 8;
// Plain digits are used from this step up and below this magnitude.
constexpr double kSmallestPlainStep = 1e-4;
constexpr double kLargestPlainValue = 1e15;

std::string withThousandsSeparators(const std::string& fixed)
{
    // A leading sign is not counted as a digit; otherwise "-123456" would become "-,123,456".
    const std::size_t digitsStart = fixed.front() == '-' ? 1 : 0;
    // Without a decimal point find returns npos, which min turns into the end of the text.
    const std::size_t digitsEnd = std::min(fixed.find('.'), fixed.size());
    std::string out = fixed.substr(0, digitsStart);
    for (std::size_t i = digitsStart; i < digitsEnd; ++i) {
        // A comma goes in where the whole digits still to come are a multiple of three: "22500"
        // gets it before the second 5.
        if (i > digitsStart && (digitsEnd - i) % 3 == 0) out += ',';
        out += fixed[i];
    }
    return out + fixed.substr(digitsEnd);
}

}  // namespace

std::vector<double> AxisScale::ticks() const
{
    std::vector<double> values;
    // Low and high are multiples of the step except for rounding error, so the nearest integer is
    // the right index. Multiplying each index by the step keeps errors from adding up from tick to
    // tick.
    const long first = std::lround(low / step);
    const long last = std::lround(high / step);
    for (long i = first; i <= last; ++i) values.push_back(static_cast<double>(i) * step);
    return values;
}

std::string AxisScale::label(double value) const
{
    char text[64];
    if (value == 0) return "0";
    // Step and bounds choose the notation, not the value, so an axis does not mix the two among
    // its nonzero labels.
    if (step >= kSmallestPlainStep && std::max(std::fabs(low), std::fabs(high)) < kLargestPlainValue) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return withThousandsSeparators(text);
    }
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

AxisScale niceScale(double low, double high, bool wholeSteps)
{
    // An empty span would give a step of zero, whose logarithm is not finite. 36000 alone widens
    // to 18000 to 54000, and 0 to -0.5 to 0.5.
    if (low == high) {
        const double half = low == 0 ? 0.5 : std::fabs(low) / 2;
        low -= half;
        high += half;
    }
    // For 0 to 36000 this is 4500: exponent 3, fraction 4.5, multiple 5, so a step of 5000 and an
    // upper bound of 40000.
    const double raw = (high - low) / kStepsWanted;
    int exponent = static_cast<int>(std::floor(std::log10(raw)));
    const double fraction = raw / std::pow(10.0, exponent);
    double multiple = 10;
    if (fraction <= 1)
        multiple = 1;
    else if (fraction <= 2)
        multiple = 2;
    else if (fraction <= 5)
        multiple = 5;
    // Ten is carried into the exponent because decimals is derived from it: 0.07 becomes a step of
    // 0.1 with one decimal, not two.
    if (multiple == 10) {
        multiple = 1;
        ++exponent;
    }
    AxisScale scale;
    scale.step = multiple * std::pow(10.0, exponent);
    scale.decimals = std::max(0, -exponent);
    if (wholeSteps && scale.step < 1) {
        scale.step = 1;
        scale.decimals = 0;
    }
    // Rounding outward keeps the data inside the bounds and puts both on multiples of the step, as
    // ticks() expects.
    scale.low = std::floor(low / scale.step) * scale.step;
    scale.high = std::ceil(high / scale.step) * scale.step;
    return scale;
}

}  // namespace brelko
