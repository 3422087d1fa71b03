// The allowable-stress column formula: Cc from the material, the short (inelastic) and the
// slender (elastic) formula for one KL/r, the choice between them, and KL/r = K × L ÷ r.
// Every fault ends the run as a FatalError naming the formula it happened in.
#pragma once

#include <string_view>

namespace brelko {

inline constexpr std::string_view kShortLabel = "Short";
inline constexpr std::string_view kSlenderLabel = "Slender";

// One formula result, each value as stored in single precision.
struct ColumnStresses {
    float Scr;
    float FS;
    float Fa;
    std::string_view typeLabel;
};

float computeCc(float E, float Fy);

// Cc with its cube, which the short formula's safety factor takes: the columns of one
// material share it. Taking the cube cannot fail for a Cc that computeCc gave.
struct SlendernessLimit {
    float Cc;
    double cube;
};
SlendernessLimit slendernessLimit(float Cc);

ColumnStresses shortColumnStresses(float KLr, float Cc, float Fy);
ColumnStresses shortColumnStresses(float KLr, const SlendernessLimit& limit, float Fy);
ColumnStresses slenderColumnStresses(float KLr, float E);

// KL/r up to Cc (equality included) is a short column, above it a slender one.
ColumnStresses columnStresses(float KLr, float Cc, float E, float Fy);
ColumnStresses columnStresses(float KLr, const SlendernessLimit& limit, float E, float Fy);

// K × L ÷ r as one expression: the product is not rounded, the quotient is stored once.
float slendernessRatio(float K, float L, float r);

}  // namespace brelko
