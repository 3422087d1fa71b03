// A handful of places, searched in turn: a schedule names few materials, and a search of
// eight is quicker than any hashing of the two floats.
#include "batch/material_limits.hpp"

#include <bit>

namespace brelko {

const SlendernessLimit* MaterialLimits::find(const Material& material) const
{
    const auto E = std::bit_cast<std::uint32_t>(material.E);
    const auto Fy = std::bit_cast<std::uint32_t>(material.Fy);
    for (std::size_t i = 0; i < count_; ++i)
        if (kept_[i].E == E && kept_[i].Fy == Fy) return &kept_[i].limit;
    return nullptr;
}

void MaterialLimits::keep(const Material& material, const SlendernessLimit& limit)
{
    kept_[next_] = {std::bit_cast<std::uint32_t>(material.E), std::bit_cast<std::uint32_t>(material.Fy), limit};
    next_ = (next_ + 1) % kPlaces;
    if (count_ < kPlaces) ++count_;
}

}  // namespace brelko
