// The spellings of shapes a schedule solver keeps: each name and axis as written finds what
// the shape table gave for it, with r as its shortest decimal; any other spelling finds
// nothing until it is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/shape_spellings.hpp"
#include "batch/shortest_decimal.hpp"

namespace brelko {
namespace {

struct Spelling {
    const char* shape;
    const char* axis;
};

TEST(ShapeSpellings, EachSpellingFindsWhatWasKeptForIt)
{
    const std::vector<Spelling> spellings = {
        {"W14X90", ""}, {"W14X90", "x"}, {"w14x90", ""}, {"W14 X 90", "y"}, {"HSS8X8X1/2", ""},
        {"L4X4X1/2", "z"}, {"W360X134", "X"}, {"Pipe6STD", ""}, {"2L4X4X1/2", "y"},
    };
    ShapeSpellings spellingsKept;
    for (const Spelling& s : spellings) EXPECT_EQ(spellingsKept.find(s.shape, s.axis), nullptr) << s.shape;
    for (const Spelling& s : spellings) spellingsKept.keep(s.shape, s.axis, readShapeOption("shape", s.shape, "axis", s.axis));
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(std::string(s.shape) + " axis \"" + s.axis + "\"");
        const ShapeRadius expected = readShapeOption("shape", s.shape, "axis", s.axis);
        const SpelledShape* found = spellingsKept.find(s.shape, s.axis);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->radius.shape, expected.shape);
        EXPECT_EQ(found->radius.axis, expected.axis);
        EXPECT_EQ(found->radius.r, expected.r);
        EXPECT_EQ(found->rText, shortestDecimal(expected.r));
    }
    for (const Spelling& other : {Spelling{"W14X90", "y"}, Spelling{"W14X9", ""}, Spelling{"W14X900", ""},
                                  Spelling{"w14x90", "x"}, Spelling{"W14X90", " "}})
        EXPECT_EQ(spellingsKept.find(other.shape, other.axis), nullptr) << other.shape << " \"" << other.axis << "\"";
}

}  // namespace
}  // namespace brelko
