// The materials a schedule solver keeps Cc for: found by the very bits of E and Fy, eight
// kept, the one kept longest given up for a ninth.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "batch/material_limits.hpp"

namespace brelko {
namespace {

// Builds materials from E and Fy and limits from Cc, keeps them in a fresh MaterialLimits per test
// and looks them up again. A lookup gives a pointer, null when nothing is kept for that material,
// so a hit is asserted non-null before it is read. Exact comparison works because limitOf makes
// both the kept and the expected cube.
Material material(float E, float Fy)
{
    Material m;
    m.E = E;
    m.Fy = Fy;
    return m;
}

SlendernessLimit limitOf(float Cc) { return {Cc, static_cast<double>(Cc) * Cc * Cc}; }

TEST(MaterialLimits, FoundOnlyForTheSameBitsOfBothValues)
{
    MaterialLimits limits;
    EXPECT_EQ(limits.find(material(29000, 36)), nullptr);
    limits.keep(material(29000, 36), limitOf(126.1f));
    limits.keep(material(29000, 50), limitOf(107.0f));
    // The misses include E and Fy exchanged and each value moved by one float step, so a nearby
    // material must not count as found.
    const struct {
        Material asked;
        float Cc;  // 0: none kept
    } cases[] = {
        {material(29000, 36), 126.1f},
        {material(29000, 50), 107.0f},
        {material(29000, 46), 0},
        {material(36, 29000), 0},
        {material(std::nextafter(29000.0f, 0.0f), 36), 0},
        {material(29000, std::nextafter(36.0f, 100.0f)), 0},
    };
    for (const auto& c : cases) {
        const SlendernessLimit* found = limits.find(c.asked);
        if (c.Cc == 0) {
            EXPECT_EQ(found, nullptr) << c.asked.E << " " << c.asked.Fy;
        } else {
            ASSERT_NE(found, nullptr) << c.asked.E << " " << c.asked.Fy;
            EXPECT_EQ(found->Cc, c.Cc);
            EXPECT_EQ(found->cube, limitOf(c.Cc).cube);
        }
    }
}

TEST(MaterialLimits, EightAreKeptAndANinthReplacesTheFirst)
{
    MaterialLimits limits;
    // Nine keeps with no lookup between them: Fy 1 went in first and is gone, 2 to 9 remain. Cc
    // equals Fy, so a limit returned for the wrong material shows.
    for (int i = 1; i <= 9; ++i) limits.keep(material(29000, static_cast<float>(i)), limitOf(static_cast<float>(i)));
    EXPECT_EQ(limits.find(material(29000, 1)), nullptr);
    for (int i = 2; i <= 9; ++i) {
        const SlendernessLimit* found = limits.find(material(29000, static_cast<float>(i)));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->Cc, static_cast<float>(i));
    }
}

}  // namespace
}  // namespace brelko
