// The formulas step by step, in the order of operations that fixes their rounding: each step
// is one checked double operation on single-precision values, and each result that the
// formula keeps (Cc, Scr, FS, Fa, KL/r) is rounded to single precision once, when stored.
#include "engine/column_formula.hpp"

#include <bit>

#include "engine/checked_arithmetic.hpp"

namespace brelko {
namespace {

// The constants as the single-precision values the formulas were calibrated with: 2π² and π²
// come from π = 3.14159, not from the exact π.
constexpr float kRootExponent = std::bit_cast<float>(0x3F000000u);    // 0.5
constexpr float kTwicePiSquared = std::bit_cast<float>(0x419DE9D6u);  // 19.7391777
constexpr float kPiSquared = std::bit_cast<float>(0x411DE9D6u);       // 9.8695889
constexpr float kOne = std::bit_cast<float>(0x3F800000u);
constexpr float kTwo = std::bit_cast<float>(0x40000000u);
constexpr float kThree = std::bit_cast<float>(0x40400000u);
constexpr float kEight = std::bit_cast<float>(0x41000000u);
constexpr float kFiveThirds = std::bit_cast<float>(0x3FD55555u);     // 1.6666666
constexpr float kSlenderSafety = std::bit_cast<float>(0x3FF55555u);  // 23/12 = 1.9166666

// Fa = Scr ÷ FS from the two values as stored.
float allowableStress(float Scr, float FS, FailurePlace place)
{
    return storeSingle(checkedDivide(Scr, FS, place), place);
}

float shortCriticalStress(float KLr, float Cc, float Fy, FailurePlace place)
{
    double t = checkedMultiply(Cc, Cc, place);
    t = checkedMultiply(t, kTwo, place);
    double u = checkedDivide(KLr, t, place);
    u = checkedMultiply(u, KLr, place);
    const double v = checkedSubtract(kOne, u, place);
    return storeSingle(checkedMultiply(v, Fy, place), place);
}

// The cube of Cc comes taken (once for a material). Taking it fails only for a NaN Cc, which
// the short formula's first step refuses the same way at the same place.
float shortSafetyFactor(float KLr, const SlendernessLimit& limit, FailurePlace place)
{
    const float Cc = limit.Cc;
    double a = checkedDivide(KLr, checkedMultiply(Cc, kEight, place), place);
    a = checkedMultiply(a, kThree, place);
    const double c = limit.cube;
    double b = checkedDivide(KLr, checkedMultiply(c, kEight, place), place);
    b = checkedMultiply(b, KLr, place);
    b = checkedMultiply(b, KLr, place);
    return storeSingle(checkedAdd(checkedSubtract(a, b, place), kFiveThirds, place), place);
}

}  // namespace

float computeCc(float E, float Fy)
{
    constexpr FailurePlace place = FailurePlace::ComputeCc;
    double q = checkedMultiply(kTwicePiSquared, E, place);
    q = checkedDivide(q, Fy, place);
    return storeSingle(checkedPower(q, kRootExponent, place), place);
}

SlendernessLimit slendernessLimit(float Cc) { return {Cc, checkedPower(Cc, kThree, FailurePlace::ShortFormula)}; }

ColumnStresses shortColumnStresses(float KLr, float Cc, float Fy)
{
    return shortColumnStresses(KLr, slendernessLimit(Cc), Fy);
}

ColumnStresses shortColumnStresses(float KLr, const SlendernessLimit& limit, float Fy)
{
    constexpr FailurePlace place = FailurePlace::ShortFormula;
    const float Scr = shortCriticalStress(KLr, limit.Cc, Fy, place);
    const float FS = shortSafetyFactor(KLr, limit, place);
    return {Scr, FS, allowableStress(Scr, FS, place), kShortLabel};
}

ColumnStresses slenderColumnStresses(float KLr, float E)
{
    constexpr FailurePlace place = FailurePlace::SlenderFormula;
    const double squared = checkedMultiply(KLr, KLr, place);
    const float Scr = storeSingle(checkedMultiply(checkedDivide(E, squared, place), kPiSquared, place), place);
    const float FS = storeSingle(kSlenderSafety, place);
    return {Scr, FS, allowableStress(Scr, FS, place), kSlenderLabel};
}

ColumnStresses columnStresses(float KLr, float Cc, float E, float Fy)
{
    // A NaN on either side makes the comparison unordered, an invalid operation; it is
    // reported at the short formula, the side that equality takes.
    if (checkedLessOrEqual(KLr, Cc, FailurePlace::ShortFormula)) {
        return shortColumnStresses(KLr, Cc, Fy);
    }
    return slenderColumnStresses(KLr, E);
}

ColumnStresses columnStresses(float KLr, const SlendernessLimit& limit, float E, float Fy)
{
    if (checkedLessOrEqual(KLr, limit.Cc, FailurePlace::ShortFormula)) {
        return shortColumnStresses(KLr, limit, Fy);
    }
    return slenderColumnStresses(KLr, E);
}

float slendernessRatio(float K, float L, float r)
{
    constexpr FailurePlace place = FailurePlace::SlendernessRatio;
    const double product = checkedMultiply(K, L, place);
    return storeSingle(checkedDivide(product, r, place), place);
}

}  // namespace brelko
