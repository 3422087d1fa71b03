// Cc and its cube for the few materials a schedule names, so that rows of a material met
// before take them as computed then, whatever came between.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "driver/program.hpp"
#include "engine/column_formula.hpp"

namespace brelko {

class MaterialLimits {
public:
    // The limit kept for a material of these very E and Fy, or nullptr.
    const SlendernessLimit* find(const Material& material) const;
    // Kept in place of the one kept longest once all places are taken.
    void keep(const Material& material, const SlendernessLimit& limit);

private:
    static constexpr std::size_t kPlaces = 8;
    struct Kept {
        std::uint32_t E = 0, Fy = 0;  // the bits of each, so that only the same floats match
        SlendernessLimit limit{};
    };
    std::array<Kept, kPlaces> kept_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;  // the place the next one takes
};

}  // namespace brelko
