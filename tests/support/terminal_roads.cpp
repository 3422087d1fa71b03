// Shared first steps of the pseudo-terminal roads.
#include "support/terminal_roads.hpp"

#include <gtest/gtest.h>

namespace brelko::testing {

using namespace std::chrono_literals;

void reachNamePrompt(PtyTerminal& t)
{
    ASSERT_TRUE(t.waitFor("AISC Column Formula"));
    t.type("x");
    ASSERT_TRUE(t.waitForRow(7, "               Enter Material Name / Specification"));
    t.pump(20ms);
}

void typeMaterial(PtyTerminal& t)
{
    reachNamePrompt(t);
    t.type("A36\r");
    ASSERT_TRUE(t.waitFor("Modulus of elasticity"));
    t.type("29000000\r");
    ASSERT_TRUE(t.waitFor("Yield strength"));
    t.type("36000\r");
    ASSERT_TRUE(t.waitFor("Are Values Correct"));
}

void reachReviewMenu(PtyTerminal& t)
{
    typeMaterial(t);
    t.type("Y\rC\r");
    ASSERT_TRUE(t.waitFor("Enter Column Identification"));
    t.type("Column C-1\rY\r1\r120\r2\rY\r");
    ASSERT_TRUE(t.waitFor("CRITICAL / ALLOWABLE COLUMN STRESSES"));
    t.type(" ");
    ASSERT_TRUE(t.waitFor("Enter  -P-  to print"));
}

}  // namespace brelko::testing
