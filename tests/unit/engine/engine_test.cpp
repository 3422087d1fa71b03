// Tests of the column stress engine: Cc and the two formulas against the reference steel's
// values, the decision at Cc, every arithmetic fault with its place, inputs at the edges of
// single precision (denormals, infinities, NaN, negative zero), and the two result stores.
// Expected bits were checked against the formulas evaluated in 80-bit extended precision.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/checked_arithmetic.hpp"
#include "engine/column_formula.hpp"
#include "engine/result_store.hpp"
#include "engine/run_error.hpp"

namespace brelko {
namespace {

// Runs the column engine's arithmetic through tables of inputs and compares each outcome bit for
// bit, so a changed rounding or a lost sign of zero shows as a failure. A call either returns a
// value or throws a FatalError; faultOf turns the throw into an optional, and describe turns error
// and place into one string to compare. The tables go from the checked operations up to Cc, the
// two stress formulas and KL/r, and then sweeps over special floats look for outcomes the tables
// did not name. The two result stores are tested last, on their own, with literal values instead
// of computed ones.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// About 1.4e-45. Widened to double it is an ordinary nonzero number, so the checked operations can
// still tell its sign and tell it from zero.
constexpr float kDenormMin = std::numeric_limits<float>::denorm_min();
constexpr float kSingleMax = std::numeric_limits<float>::max();

constexpr float kReferenceE = 29e6f;
constexpr float kReferenceFy = 36000.0f;
// Given as bits so that tables can pass Cc without calling computeCc. The first row of the
// ComputeCc table expects the same bits, so the two must change together.
constexpr float kReferenceCc = std::bit_cast<float>(0x42FC32C8u);  // 126.09918
// The single nearest to 5/3, the factor of safety at KL/r 0.
constexpr float kFiveThirds = std::bit_cast<float>(0x3FD55555u);
// The single nearest to 23/12, the factor of safety of a slender column and the value the short
// formula reaches at Cc.
constexpr float kTwentyThreeTwelfths = std::bit_cast<float>(0x3FF55555u);

// Comparing bits tells +0 from -0, which == treats as equal, and allows no tolerance in the last
// digit.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

std::string describe(const FatalError& fault)
{
    // Four hex digits and the terminator need five characters; snprintf would cut a longer place
    // short instead of writing past the array.
    char place[8];
    std::snprintf(place, sizeof place, "%04X", static_cast<unsigned>(fault.place));
    return std::string(messageOf(fault.error)) + " at " + place;
}

// Runs the call and hands back the fault it threw, or nothing if it finished. Only FatalError is
// caught: another exception passes through and fails the test by itself.
std::optional<FatalError> faultOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FatalError& fault) {
        return fault;
    }
    return std::nullopt;
}

// The value printed with as many decimals as the reference text shows.
std::string printedLike(float value, const std::string& reference)
{
    const auto point = reference.find('.');
    // The decimals are the characters after the point: "1.669640" has 8 characters with the point
    // at index 1, so 8 - 1 - 1 = 6. A reference without a point is printed with none.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(reference.size() - point - 1);
    // The largest single has 39 digits before the point, so 64 characters leave room for a sign
    // and the few decimals used here.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// What one call should give: a stored single with these bits, or this fault.
struct Outcome {
    // The three helpers below set exactly one of the two members; expectOutcome relies on that
    // when it reads bits after finding no expected fault.
    std::optional<std::uint32_t> bits;
    std::optional<RunError> fault;
};

// The two overloads are chosen by the literal's type, so a table must write 0x42FC32C8u or 0.0f. A
// plain int literal would convert equally well to both and not compile.
Outcome gives(std::uint32_t bits) { return {bits, std::nullopt}; }

// For results easier to read as a number. The sign of zero still counts: gives(0.0f) does not
// accept -0.
Outcome gives(float value) { return {bitsOf(value), std::nullopt}; }

Outcome faults(RunError error) { return {std::nullopt, error}; }

// Settles the four combinations of expected and actual outcome. The place matters only when a
// fault is expected, so rows that give a value need not name one.
void expectOutcome(const std::function<float()>& call, const Outcome& expected, FailurePlace place)
{
    float value = 0;
    // The value comes out through the capture because faultOf returns only the fault. If the call
    // throws, value keeps its 0 and is not compared.
    const std::optional<FatalError> fault = faultOf([&] { value = call(); });
    // This case must come first: once it is ruled out, an expected fault implies an actual one,
    // and the next branch may dereference fault.
    if (expected.fault && !fault) {
        ADD_FAILURE() << "gave " << value << " instead of " << messageOf(*expected.fault);
    } else if (expected.fault) {
        // Both sides go through describe, so a mismatch prints message and place instead of raw
        // enum values.
        EXPECT_EQ(describe(*fault), describe(FatalError{*expected.fault, place}));
    } else if (fault) {
        ADD_FAILURE() << describe(*fault);
    } else {
        EXPECT_EQ(bitsOf(value), *expected.bits) << "value " << value;
    }
}

// ---- checked arithmetic ----

constexpr FailurePlace kAnyPlace = FailurePlace::SlenderFormula;

// Results are held as double, so one table can take double operations, stored singles and
// comparisons mapped to 1 or 0. Each row fills either value or fault.
struct ArithmeticCase {
    const char* name;
    std::function<double()> operation;
    std::optional<double> value;
    std::optional<RunError> fault;
};

// Fixes which error each invalid operation reports. A zero divisor gives DivisionByZero for a
// nonzero dividend, infinity included, while 0 / 0 and NaN / 0 count as Overflow. Overflow also
// stands for the other operations without a defined result, such as inf - inf or a comparison with
// NaN.
TEST(CheckedArithmetic, FaultsAndValues)
{
    using E = RunError;
    // Fits both the value and the fault column, since nullopt converts to either optional.
    const auto none = std::nullopt;
    // An infinite operand may pass through an operation (2 * inf is inf), but storeSingle refuses
    // to store it. The store limit lies halfway between the largest single, 0x1.fffffep127, and
    // 2^127 * 2: that midpoint, 0x1.ffffffp127, is a tie that rounds to infinity and must fault,
    // while the double just below it rounds down to the largest single.
    const std::vector<ArithmeticCase> cases = {
        {"1 / 0", [] { return checkedDivide(1, 0, kAnyPlace); }, none, E::DivisionByZero},
        {"-1 / -0", [] { return checkedDivide(-1, -0.0, kAnyPlace); }, none, E::DivisionByZero},
        {"inf / 0", [] { return checkedDivide(kInf, 0, kAnyPlace); }, none, E::DivisionByZero},
        {"0 / 0", [] { return checkedDivide(0, 0, kAnyPlace); }, none, E::Overflow},
        {"-0 / 0", [] { return checkedDivide(-0.0, 0, kAnyPlace); }, none, E::Overflow},
        {"NaN / 0", [] { return checkedDivide(kNaN, 0, kAnyPlace); }, none, E::Overflow},
        {"inf / inf", [] { return checkedDivide(kInf, -kInf, kAnyPlace); }, none, E::Overflow},
        {"1e300 / 1e-300", [] { return checkedDivide(1e300, 1e-300, kAnyPlace); }, none, E::Overflow},
        {"1 / inf", [] { return checkedDivide(1, kInf, kAnyPlace); }, 0.0, none},
        {"0 * inf", [] { return checkedMultiply(0, kInf, kAnyPlace); }, none, E::Overflow},
        {"1e200 * 1e200", [] { return checkedMultiply(1e200, 1e200, kAnyPlace); }, none, E::Overflow},
        {"2 * inf is exact", [] { return checkedMultiply(2, kInf, kAnyPlace); }, kInf, none},
        {"inf - inf", [] { return checkedSubtract(kInf, kInf, kAnyPlace); }, none, E::Overflow},
        {"inf + -inf", [] { return checkedAdd(kInf, -kInf, kAnyPlace); }, none, E::Overflow},
        {"NaN + 1", [] { return checkedAdd(kNaN, 1, kAnyPlace); }, none, E::Overflow},
        {"-1 ^ 0.5", [] { return checkedPower(-1, 0.5, kAnyPlace); }, none, E::IllegalFunctionCall},
        {"-inf ^ 0.5", [] { return checkedPower(-kInf, 0.5, kAnyPlace); }, none, E::IllegalFunctionCall},
        {"-denormal ^ 0.5", [] { return checkedPower(-kDenormMin, 0.5, kAnyPlace); }, none, E::IllegalFunctionCall},
        {"NaN ^ 0.5", [] { return checkedPower(kNaN, 0.5, kAnyPlace); }, none, E::Overflow},
        {"0 ^ -1", [] { return checkedPower(0, -1, kAnyPlace); }, none, E::DivisionByZero},
        {"0 ^ 0 is 1", [] { return checkedPower(0, 0, kAnyPlace); }, 1.0, none},
        {"0 ^ 0.5", [] { return checkedPower(0, 0.5, kAnyPlace); }, 0.0, none},
        {"-0 ^ -1", [] { return checkedPower(-0.0, -1, kAnyPlace); }, none, E::DivisionByZero},
        {"1e200 ^ 3", [] { return checkedPower(1e200, 3, kAnyPlace); }, none, E::Overflow},
        {"-0 ^ 0.5 is +0", [] { return checkedPower(-0.0, 0.5, kAnyPlace); }, 0.0, none},
        {"-2 ^ 3", [] { return checkedPower(-2, 3, kAnyPlace); }, -8.0, none},
        {"NaN <= 1", [] { return checkedLessOrEqual(kNaN, 1, kAnyPlace) ? 1.0 : 0.0; }, none, E::Overflow},
        {"1 <= NaN", [] { return checkedLessOrEqual(1, kNaN, kAnyPlace) ? 1.0 : 0.0; }, none, E::Overflow},
        {"-0 <= 0", [] { return checkedLessOrEqual(-0.0, 0, kAnyPlace) ? 1.0 : 0.0; }, 1.0, none},
        {"store largest single", [] { return storeSingle(kSingleMax, kAnyPlace); }, kSingleMax, none},
        {"store just below the rounding to infinity", [] { return storeSingle(0x1.fffffefffffffp127, kAnyPlace); },
         kSingleMax, none},
        {"store half an ulp above the largest single", [] { return storeSingle(0x1.ffffffp127, kAnyPlace); }, none,
         E::Overflow},
        {"store -1e39", [] { return storeSingle(-1e39, kAnyPlace); }, none, E::Overflow},
        {"store inf", [] { return storeSingle(kInf, kAnyPlace); }, none, E::Overflow},
        {"store NaN", [] { return storeSingle(kNaN, kAnyPlace); }, none, E::Overflow},
        {"store 1e-40 as a denormal", [] { return storeSingle(1e-40, kAnyPlace); }, 1e-40f, none},
        {"store 1e-50 underflows to 0", [] { return storeSingle(1e-50, kAnyPlace); }, 0.0, none},
        {"store -1e-50 underflows to +0", [] { return storeSingle(-1e-50, kAnyPlace); }, 0.0, none},
        {"store -0 as +0", [] { return storeSingle(-0.0, kAnyPlace); }, 0.0, none},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.name);
        double result = 0;
        const std::optional<FatalError> fault = faultOf([&] { result = c.operation(); });
        if (c.fault) {
            // ASSERT ends the whole test here, because the next line would dereference an empty
            // optional; the rows after it are then not run.
            ASSERT_TRUE(fault.has_value()) << "gave " << result;
            EXPECT_EQ(describe(*fault), describe(FatalError{*c.fault, kAnyPlace}));
        } else {
            ASSERT_FALSE(fault.has_value()) << describe(*fault);
            // The 64-bit comparison makes the rows that promise +0, such as storing -1e-50, fail
            // on a -0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(*c.value)) << result;
        }
    }
}

// Each run error's message, as the fatal report and the batch tool's faults show it.
TEST(RunErrors, EachErrorHasItsOwnMessage)
{
    using E = RunError;
    // The first three are the errors isArithmeticFault accepts for the engine's sweeps; the others
    // do not appear in this engine's fault tables.
    const std::pair<RunError, const char*> cases[] = {
        {E::IllegalFunctionCall, "Illegal function call"},
        {E::Overflow, "Overflow"},
        {E::DivisionByZero, "Division by zero"},
        {E::TypeMismatch, "Type mismatch"},
        {E::DeviceTimeout, "Device timeout"},
        {E::DeviceFault, "Device fault"},
        {E::OutOfPaper, "Out of paper"},
        {E::DeviceIOError, "Device I/O error"},
        {E::DeviceUnavailable, "Device unavailable"},
    };
    for (const auto& [error, message] : cases) EXPECT_EQ(messageOf(error), message);
}

// ---- Cc ----

struct CcCase {
    const char* name;
    float E;
    float Fy;
    // A fault is expected at FailurePlace::ComputeCc, which the loop supplies for the whole table.
    Outcome expected;
};

// Cc depends on the quotient of E and Fy, so scaling both or negating both leaves its bits
// unchanged. Opposite signs put a negative number under the root and give IllegalFunctionCall; a
// zero E gives Cc 0.
TEST(ComputeCc, ValuesAndFaults)
{
    using E = RunError;
    // With E 1 and Fy the smallest denormal the number under the root is about 1.4e46, beyond
    // single range, yet its root, about 1.2e23, is a valid single. The row fails if that
    // intermediate is rounded to single. With E the largest single the root itself is about 2e42,
    // so storing it must fault.
    const std::vector<CcCase> cases = {
        {"reference steel", kReferenceE, kReferenceFy, gives(0x42FC32C8u)},
        {"same steel in ksi", 29000.0f, 36.0f, gives(0x42FC32C8u)},
        {"Fy 50000", kReferenceE, 50000.0f, gives(0x42D5FF56u)},
        {"E and Fy both negative", -kReferenceE, -kReferenceFy, gives(0x42FC32C8u)},
        {"E zero", 0.0f, kReferenceFy, gives(0.0f)},
        {"E negative zero gives +0", -0.0f, kReferenceFy, gives(0.0f)},
        {"E zero, Fy negative gives +0", 0.0f, -kReferenceFy, gives(0.0f)},
        {"Fy infinite: every column elastic", kReferenceE, kInf, gives(0.0f)},
        {"E smallest denormal", kDenormMin, kReferenceFy, gives(0x1787A3E0u)},
        {"Fy smallest denormal", 1.0f, kDenormMin, gives(0x65C90FD0u)},
        {"Fy zero", kReferenceE, 0.0f, faults(E::DivisionByZero)},
        {"Fy negative zero", kReferenceE, -0.0f, faults(E::DivisionByZero)},
        {"E infinite, Fy zero", kInf, 0.0f, faults(E::DivisionByZero)},
        {"E and Fy zero", 0.0f, 0.0f, faults(E::Overflow)},
        {"E negative zero, Fy zero", -0.0f, 0.0f, faults(E::Overflow)},
        {"E positive, Fy negative", kReferenceE, -kReferenceFy, faults(E::IllegalFunctionCall)},
        {"E negative, Fy positive", -kReferenceE, kReferenceFy, faults(E::IllegalFunctionCall)},
        {"E negative denormal", -kDenormMin, kReferenceFy, faults(E::IllegalFunctionCall)},
        {"E minus infinity", -kInf, kReferenceFy, faults(E::IllegalFunctionCall)},
        {"E infinite", kInf, kReferenceFy, faults(E::Overflow)},
        {"E and Fy infinite", kInf, kInf, faults(E::Overflow)},
        {"Cc beyond single range", kSingleMax, kDenormMin, faults(E::Overflow)},
        {"E NaN", kNaN, kReferenceFy, faults(E::Overflow)},
        {"Fy NaN", kReferenceE, kNaN, faults(E::Overflow)},
        {"E NaN, Fy zero", kNaN, 0.0f, faults(E::Overflow)},
    };
    for (const CcCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectOutcome([&] { return computeCc(c.E, c.Fy); }, c.expected, FailurePlace::ComputeCc);
    }
}

// Raising Fy from 36000 to 50000 lowers Cc from 126.1 to 107.0, which moves KL/r 126 from the
// short side to the slender one.
TEST(ComputeCc, Fy50000MakesKLr126Slender)
{
    const float Cc = computeCc(kReferenceE, 50000.0f);
    EXPECT_EQ(printedLike(Cc, "106.99870"), "106.99870");
    const ColumnStresses result = columnStresses(126.0f, Cc, kReferenceE, 50000.0f);
    EXPECT_EQ(result.typeLabel, kSlenderLabel);
    // About 18028.35, close to the 18028.30 the short formula gives for the reference steel at
    // 126, because 126 lies just under that steel's Cc. The elastic formula takes no Fy.
    EXPECT_EQ(bitsOf(result.Scr), 0x468CD8B3u) << result.Scr;
    EXPECT_EQ(bitsOf(result.FS), bitsOf(kTwentyThreeTwelfths));
    EXPECT_EQ(bitsOf(result.Fa), 0x4612F862u) << result.Fa;
}

// ---- the formulas and the decision ----

struct WorkedCase {
    float KLr;
    std::string_view label;
    // Exact bits of the three stored singles; the strings below repeat them as decimal text.
    std::uint32_t Scr, FS, Fa;
    // Each string is both the expected text and, through printedLike, the number of decimals to
    // print: "9406.073" asks for three.
    std::string printedScr, printedFS, printedFa;
};

// The rows 126 and 127 stand on either side of Cc 126.099, so they check the choice of formula as
// well as the values.
TEST(ColumnStresses, WorkedValuesOfTheReferenceSteel)
{
    // At KL/r 60 the reduction is 60² / (2 * 126.099²) = 0.1132, so Scr is 0.8868 * 36000, about
    // 31924.8, and Fa is 31924.79 / 1.831632 = 17429.69. On the slender side Scr falls with the
    // square of KL/r: 11180.39 at 160 times (160 / 200)² gives 7155.45 at 200.
    const std::vector<WorkedCase> cases = {
        {1, kShortLabel, 0x470C9EDE, 0x3FD5B6C7, 0x46A871B3, "35998.87", "1.669640", "21560.85"},
        {60, kShortLabel, 0x46F96992, 0x3FEA72EB, 0x46882B63, "31924.79", "1.831632", "17429.69"},
        {126, kShortLabel, 0x468CD89C, 0x3FF55553, 0x4612F84B, "18028.30", "1.916666", "9406.073"},
        {127, kSlenderLabel, 0x468AA31D, 0x3FF55555, 0x4610AA35, "17745.56", "1.916667", "9258.552"},
        {160, kSlenderLabel, 0x462EB193, 0x3FF55555, 0x45B649FE, "11180.39", "1.916667", "5833.249"},
        {200, kSlenderLabel, 0x45DF9B9E, 0x3FF55555, 0x45695479, "7155.452", "1.916667", "3733.280"},
    };
    const float Cc = computeCc(kReferenceE, kReferenceFy);
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE("KL/r " + std::to_string(c.KLr));
        const ColumnStresses result = columnStresses(c.KLr, Cc, kReferenceE, kReferenceFy);
        EXPECT_EQ(result.typeLabel, c.label);
        EXPECT_EQ(bitsOf(result.Scr), c.Scr) << result.Scr;
        EXPECT_EQ(bitsOf(result.FS), c.FS) << result.FS;
        EXPECT_EQ(bitsOf(result.Fa), c.Fa) << result.Fa;
        EXPECT_EQ(printedLike(result.Scr, c.printedScr), c.printedScr);
        EXPECT_EQ(printedLike(result.FS, c.printedFS), c.printedFS);
        EXPECT_EQ(printedLike(result.Fa, c.printedFa), c.printedFa);
    }
}

// Changing the unit divides E and Fy by 1000 alike, so their quotient, and with it Cc and FS, must
// not move; only the stresses scale.
TEST(ColumnStresses, KsiGivesTheSameCcAndFactorsOfSafety)
{
    const float psiCc = computeCc(kReferenceE, kReferenceFy);
    const float ksiCc = computeCc(29000.0f, 36.0f);
    // Stops the test on a difference, since the label and FS comparisons below presume one and the
    // same Cc.
    ASSERT_EQ(bitsOf(ksiCc), bitsOf(psiCc));
    for (const float KLr : {1.0f, 60.0f, 126.0f, 127.0f, 200.0f}) {
        SCOPED_TRACE("KL/r " + std::to_string(KLr));
        const ColumnStresses psi = columnStresses(KLr, psiCc, kReferenceE, kReferenceFy);
        const ColumnStresses ksi = columnStresses(KLr, ksiCc, 29000.0f, 36.0f);
        EXPECT_EQ(ksi.typeLabel, psi.typeLabel);
        EXPECT_EQ(bitsOf(ksi.FS), bitsOf(psi.FS));
        // The two stresses are rounded separately, so their bits need not correspond. The ksi
        // value is a thousandth of the psi one, which makes psi.Scr * 1e-9 a relative tolerance of
        // one millionth: about 0.00003 around 31.92479 at KL/r 60.
        EXPECT_NEAR(ksi.Scr, psi.Scr / 1000, psi.Scr * 1e-9);
        EXPECT_NEAR(ksi.Fa, psi.Fa / 1000, psi.Fa * 1e-9);
    }
}

TEST(ColumnStresses, ZeroKLrGivesFyOverFiveThirds)
{
    for (const float Fy : {36000.0f, 50000.0f, 36.0f}) {
        SCOPED_TRACE("Fy " + std::to_string(Fy));
        // Fy 36 is in ksi and needs E in ksi too, or Cc would be too large by the root of 1000.
        const float Cc = computeCc(Fy == 36.0f ? 29000.0f : kReferenceE, Fy);
        // E may stay the psi value for all three: KL/r 0 is not above Cc, and the short formula
        // takes no E.
        const ColumnStresses result = columnStresses(0.0f, Cc, kReferenceE, Fy);
        EXPECT_EQ(result.typeLabel, kShortLabel);
        // Without slenderness nothing is taken off Fy, so Scr must be Fy to the last bit.
        EXPECT_EQ(bitsOf(result.Scr), bitsOf(Fy));
        EXPECT_EQ(bitsOf(result.FS), bitsOf(kFiveThirds));
        // Dividing by 5/3 is multiplying by 0.6: Fy 36000 gives 21600. The product is formed in
        // double and rounded once, to match a result that is stored once.
        EXPECT_EQ(bitsOf(result.Fa), bitsOf(static_cast<float>(0.6 * Fy)));
    }
}

// E 0 gives Cc 0, so any KL/r above 0 takes the elastic branch, where a zero E leaves no stress.
// KL/r 0 itself is left out: it faults, as the FormulaFaults table shows.
TEST(ColumnStresses, ZeroEMakesEveryPositiveKLrSlenderWithoutStress)
{
    const float Cc = computeCc(0.0f, kReferenceFy);
    ASSERT_EQ(bitsOf(Cc), 0u);
    // The smallest denormal squared is about 2e-90, far below single range. The result is 0 only
    // if the square is kept wider than single; rounded to 0 it would make the division 0 / 0 and
    // fault.
    for (const float KLr : {kDenormMin, 1e-30f, 1.0f, 60.0f, 200.0f}) {
        SCOPED_TRACE("KL/r " + std::to_string(KLr));
        const ColumnStresses result = columnStresses(KLr, Cc, 0.0f, kReferenceFy);
        EXPECT_EQ(result.typeLabel, kSlenderLabel);
        EXPECT_EQ(bitsOf(result.Scr), 0u);
        EXPECT_EQ(bitsOf(result.FS), bitsOf(kTwentyThreeTwelfths));
        EXPECT_EQ(bitsOf(result.Fa), 0u);
    }
}

struct MaterialCase {
    const char* name;
    float E;
    float Fy;
};

// Both formulas are called directly with KL/r equal to Cc, past the decision, and must agree
// there. Otherwise the stress would jump where the decision changes formula.
TEST(ColumnStresses, ShortAndSlenderMeetAtCc)
{
    // Different units and materials, because the meeting point is a property of the formulas and
    // not of one steel.
    const std::vector<MaterialCase> materials = {
        {"reference steel", kReferenceE, kReferenceFy},
        {"Fy 50000", kReferenceE, 50000.0f},
        {"ksi", 29000.0f, 36.0f},
        {"MPa", 200000.0f, 250.0f},
        {"aluminium", 10e6f, 35000.0f},
    };
    for (const MaterialCase& m : materials) {
        SCOPED_TRACE(m.name);
        const float Cc = computeCc(m.E, m.Fy);
        const ColumnStresses inelastic = shortColumnStresses(Cc, Cc, m.Fy);
        const ColumnStresses elastic = slenderColumnStresses(Cc, m.E);
        // Scr is Fy / 2 at Cc, and (Fy / 2) / (23 / 12) is 6 Fy / 23: about 9391.3 for Fy 36000.
        const float meetingFa = static_cast<float>(6.0 * m.Fy / 23.0);
        for (const ColumnStresses& side : {inelastic, elastic}) {
            SCOPED_TRACE(side.typeLabel);
            // A tolerance of a few units in the last place is needed because Cc was rounded to
            // single before it came back in as KL/r.
            EXPECT_FLOAT_EQ(side.Scr, m.Fy / 2);
            EXPECT_FLOAT_EQ(side.FS, kTwentyThreeTwelfths);
            EXPECT_FLOAT_EQ(side.Fa, meetingFa);
        }
        // Equality belongs to the short side. The next two lines try the neighbouring singles, so
        // a decision with < for <=, or with any slack, would be caught.
        EXPECT_EQ(columnStresses(Cc, Cc, m.E, m.Fy).typeLabel, kShortLabel);
        EXPECT_EQ(columnStresses(std::nextafter(Cc, 0.0f), Cc, m.E, m.Fy).typeLabel, kShortLabel);
        EXPECT_EQ(columnStresses(std::nextafter(Cc, kInf), Cc, m.E, m.Fy).typeLabel, kSlenderLabel);
    }
}

struct SpecialCase {
    const char* name;
    // Cc is given and not derived from E and Fy, so a row can combine values that computeCc would
    // refuse, such as a negative Fy with the reference Cc.
    float KLr, Cc, E, Fy;
    std::string_view label;
    std::uint32_t Scr, FS, Fa;
};

// Edge-of-range inputs that have a sound value: a limit, an underflow, or a zero without sign.
TEST(ColumnStresses, SpecialInputsWithAValue)
{
    const std::uint32_t fiveThirds = bitsOf(kFiveThirds);
    const std::uint32_t slenderFS = bitsOf(kTwentyThreeTwelfths);
    const std::uint32_t reducedFy = 0x46F96992;  // Scr at KL/r 60
    // 0x470CA000 is 36000 and 0x46A8C000 is 21600, the full Fy and its stress at factor 5/3. A
    // negative Fy only flips the sign bit: Fa 0x46882B63 becomes 0xC6882B63. FS depends on KL/r
    // and Cc alone, so it is the same for Fy -0 as in the worked row for 60. With E 1e-40 at KL/r
    // 1, Scr is about 9.87e-40 and must be kept as a denormal.
    const std::vector<SpecialCase> cases = {
        {"KL/r negative zero", -0.0f, kReferenceCc, kReferenceE, kReferenceFy, kShortLabel, 0x470CA000, fiveThirds,
         0x46A8C000},
        {"KL/r smallest denormal", kDenormMin, kReferenceCc, kReferenceE, kReferenceFy, kShortLabel, 0x470CA000,
         fiveThirds, 0x46A8C000},
        {"KL/r infinite: no elastic stress left", kInf, kReferenceCc, kReferenceE, kReferenceFy, kSlenderLabel, 0,
         slenderFS, 0},
        {"Cc infinite: no reduction of Fy", 60.0f, kInf, kReferenceE, kReferenceFy, kShortLabel, 0x470CA000, fiveThirds,
         0x46A8C000},
        {"Fy negative zero stores +0", 60.0f, kReferenceCc, kReferenceE, -0.0f, kShortLabel, 0, 0x3FEA72EB, 0},
        {"Fy negative keeps its sign", 60.0f, kReferenceCc, kReferenceE, -kReferenceFy, kShortLabel,
         reducedFy | 0x80000000u, 0x3FEA72EB, 0xC6882B63},
        {"E negative zero stores +0", 60.0f, 0.0f, -0.0f, kReferenceFy, kSlenderLabel, 0, slenderFS, 0},
        {"E smallest denormal: stress underflows to 0", 60.0f, 0.0f, kDenormMin, kReferenceFy, kSlenderLabel, 0,
         slenderFS, 0},
        {"E denormal: denormal stresses", 1.0f, 0.0f, 1e-40f, kReferenceFy, kSlenderLabel, 0x000ABF3A, slenderFS,
         0x00059B6C},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnStresses result = columnStresses(c.KLr, c.Cc, c.E, c.Fy);
        EXPECT_EQ(result.typeLabel, c.label);
        EXPECT_EQ(bitsOf(result.Scr), c.Scr) << result.Scr;
        EXPECT_EQ(bitsOf(result.FS), c.FS) << result.FS;
        EXPECT_EQ(bitsOf(result.Fa), c.Fa) << result.Fa;
    }
}

struct FormulaFaultCase {
    const char* name;
    // The stresses are discarded; a row is only about the fault, and a call that returns normally
    // fails the ASSERT below.
    std::function<void()> call;
    RunError error;
    FailurePlace place;
};

// Covers the errors of both formulas and of the choice between them. Rows marked "decision" go
// through columnStresses; the others call one formula directly, which reaches inputs the decision
// would send elsewhere.
TEST(ColumnStresses, FormulaFaults)
{
    using E = RunError;
    constexpr FailurePlace inelastic = FailurePlace::ShortFormula;
    constexpr FailurePlace elastic = FailurePlace::SlenderFormula;
    // With Cc 0, KL/r -1 counts as short and then divides by zero, while KL/r 0 gives 0 / 0 and so
    // Overflow. A NaN in the comparison itself is reported at the short formula's place. In the
    // last row 0.5 is above Cc 0, and dividing the largest single by 0.25 already leaves single
    // range.
    const std::vector<FormulaFaultCase> cases = {
        {"short: Cc 0, KL/r negative", [] { shortColumnStresses(-1, 0, kReferenceFy); }, E::DivisionByZero, inelastic},
        {"decision: Cc 0 from E 0, KL/r negative", [] { columnStresses(-1, 0, 0, kReferenceFy); }, E::DivisionByZero,
         inelastic},
        {"decision: Cc 0, KL/r 0", [] { columnStresses(0, 0, 0, kReferenceFy); }, E::Overflow, inelastic},
        {"short: Scr beyond single range", [] { shortColumnStresses(-1e19f, kReferenceCc, kSingleMax); }, E::Overflow,
         inelastic},
        {"short: Fy infinite", [] { shortColumnStresses(60, kReferenceCc, kInf); }, E::Overflow, inelastic},
        {"short: KL/r minus infinity", [] { shortColumnStresses(-kInf, kReferenceCc, kReferenceFy); }, E::Overflow,
         inelastic},
        {"short: KL/r and Cc infinite", [] { shortColumnStresses(kInf, kInf, kReferenceFy); }, E::Overflow, inelastic},
        {"short: Fy NaN", [] { shortColumnStresses(60, kReferenceCc, kNaN); }, E::Overflow, inelastic},
        {"decision: KL/r NaN", [] { columnStresses(kNaN, kReferenceCc, kReferenceE, kReferenceFy); }, E::Overflow,
         inelastic},
        {"decision: Cc NaN", [] { columnStresses(60, kNaN, kReferenceE, kReferenceFy); }, E::Overflow, inelastic},
        {"slender: KL/r 0", [] { slenderColumnStresses(0, kReferenceE); }, E::DivisionByZero, elastic},
        {"slender: KL/r and E 0", [] { slenderColumnStresses(0, 0); }, E::Overflow, elastic},
        {"slender: E infinite", [] { slenderColumnStresses(200, kInf); }, E::Overflow, elastic},
        {"slender: E minus infinity", [] { slenderColumnStresses(200, -kInf); }, E::Overflow, elastic},
        {"slender: E and KL/r infinite", [] { slenderColumnStresses(kInf, kInf); }, E::Overflow, elastic},
        {"slender: E NaN", [] { slenderColumnStresses(200, kNaN); }, E::Overflow, elastic},
        {"slender: KL/r NaN", [] { slenderColumnStresses(kNaN, kReferenceE); }, E::Overflow, elastic},
        {"decision: Scr beyond single range", [] { columnStresses(0.5f, 0, kSingleMax, kReferenceFy); }, E::Overflow,
         elastic},
    };
    for (const FormulaFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FatalError> fault = faultOf(c.call);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(describe(*fault), describe(FatalError{c.error, c.place}));
    }
}

// ---- KL/r ----

struct RatioCase {
    const char* name;
    float K, L, r;
    Outcome expected;
};

// Two things are held here: K * L is kept wider than single until the division by r, and the
// quotient is rounded once, when it is stored.
TEST(SlendernessRatio, ValuesAndFaults)
{
    using E = RunError;
    // 0.6f is slightly more than 0.6, so the product is 60.0000024. Divided by 1.5 that is
    // 40.0000016, which rounds to 40; rounding the product to single first would give the next
    // single above 40. Likewise 1e30 * 1e30 exceeds single range, but dividing by 1e30 brings it
    // back. K 0 with r 0 is 0 / 0 whatever L is, hence Overflow.
    const std::vector<RatioCase> cases = {
        {"short example", 1, 120, 2, gives(60.0f)},
        {"slender example", 1, 240, 1.5f, gives(160.0f)},
        {"product not rounded before the division", 0.6f, 100, 1.5f, gives(40.0f)},
        {"product beyond single range", 1e30f, 1e30f, 1e30f, gives(1e30f)},
        {"negative r", 1, 120, -2, gives(-60.0f)},
        {"L negative zero gives +0", 1, -0.0f, 2, gives(0.0f)},
        {"denormal quotient", 1, 1e-20f, 1e20f, gives(1e-40f)},
        {"underflow to 0", 1, 1e-30f, 1e30f, gives(0.0f)},
        {"L 1e30, r 1e-30", 1, 1e30f, 1e-30f, faults(E::Overflow)},
        {"r zero", 1, 120, 0, faults(E::DivisionByZero)},
        {"r negative zero", 1, 120, -0.0f, faults(E::DivisionByZero)},
        {"L and r zero", 1, 0, 0, faults(E::Overflow)},
        {"K and r zero: 0 / 0", 0, 120, 0, faults(E::Overflow)},
        {"L infinite", 1, kInf, 2, faults(E::Overflow)},
        {"L and r infinite", 1, kInf, kInf, faults(E::Overflow)},
        {"K zero, L infinite", 0, kInf, 2, faults(E::Overflow)},
        {"r NaN", 1, 120, kNaN, faults(E::Overflow)},
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectOutcome([&] { return slendernessRatio(c.K, c.L, c.r); }, c.expected, FailurePlace::SlendernessRatio);
    }
}

// ---- no special input leaves a NaN, an infinity or a negative zero behind ----

constexpr std::array kSpecialFloats = {
    0.0f,     -0.0f, kDenormMin, -kDenormMin,  std::numeric_limits<float>::min(),
    1.0f,     -1.0f, 60.0f,      kReferenceCc, 200.0f,
    36000.0f, 29e6f, kSingleMax, -kSingleMax,  kInf,
    -kInf,    kNaN,
};

// isfinite excludes NaN and both infinities. Zero needs the sign test because -0 == 0 is true;
// denormals are accepted.
bool isSoundStoredValue(float value) { return std::isfinite(value) && !(value == 0 && std::signbit(value)); }

// The errors arithmetic can end in; another RunError from a formula would fail the sweep.
bool isArithmeticFault(RunError error)
{
    return error == RunError::DivisionByZero || error == RunError::Overflow || error == RunError::IllegalFunctionCall;
}

// %a prints the exact value in hexadecimal, so a failing input can be copied back into a test
// without losing bits, and -0 and denormals stay recognisable.
std::string inputs(std::initializer_list<float> values)
{
    std::string text;
    for (const float value : values) {
        char item[32];
        std::snprintf(item, sizeof item, " %a", static_cast<double>(value));
        text += item;
    }
    return text;
}

// Takes 17 special floats in every combination: 289 pairs for Cc, 17^4 = 83521 inputs for the
// stresses and 4913 for KL/r. It does not predict each result, only that it is a finite value
// without a negative zero, or an arithmetic fault from a fitting place.
TEST(SpecialInputs, EveryCombinationGivesASoundValueOrAFault)
{
    int values = 0;
    int faults = 0;
    // Also counts the fault, so it must be called exactly once in each catch block. The count
    // rises even for a fault it rejects.
    auto faultIsSound = [&](const FatalError& fault, std::initializer_list<FailurePlace> places) {
        ++faults;
        bool placeKnown = false;
        for (const FailurePlace place : places) {
            placeKnown = placeKnown || place == fault.place;
        }
        return isArithmeticFault(fault.error) && placeKnown;
    };
    for (const float E : kSpecialFloats) {
        for (const float Fy : kSpecialFloats) {
            // The try encloses a single call, so a fault ends that combination and the sweep goes
            // on.
            try {
                const float Cc = computeCc(E, Fy);
                ++values;
                // Cc is a root, so it must also not be negative.
                EXPECT_TRUE(isSoundStoredValue(Cc) && Cc >= 0) << "Cc of" << inputs({E, Fy});
            } catch (const FatalError& fault) {
                EXPECT_TRUE(faultIsSound(fault, {FailurePlace::ComputeCc})) << describe(fault) << inputs({E, Fy});
            }
            for (const float KLr : kSpecialFloats) {
                // This Cc runs through the special values by itself and has nothing to do with the
                // one computed above.
                for (const float Cc : kSpecialFloats) {
                    try {
                        const ColumnStresses result = columnStresses(KLr, Cc, E, Fy);
                        ++values;
                        const bool soundValues = isSoundStoredValue(result.Scr) && isSoundStoredValue(result.FS) &&
                                                 isSoundStoredValue(result.Fa);
                        // A plain comparison is enough here: a NaN in KL/r or Cc has to fault in
                        // the call, so it should not get this far.
                        const std::string_view side = KLr <= Cc ? kShortLabel : kSlenderLabel;
                        EXPECT_TRUE(soundValues && result.typeLabel == side) << inputs({KLr, Cc, E, Fy});
                    } catch (const FatalError& fault) {
                        // Either formula's place is accepted, since the sweep does not work out
                        // which one an input reaches.
                        EXPECT_TRUE(faultIsSound(fault, {FailurePlace::ShortFormula, FailurePlace::SlenderFormula}))
                            << describe(fault) << inputs({KLr, Cc, E, Fy});
                    }
                }
            }
        }
    }
    for (const float K : kSpecialFloats) {
        for (const float L : kSpecialFloats) {
            for (const float r : kSpecialFloats) {
                try {
                    const float ratio = slendernessRatio(K, L, r);
                    ++values;
                    EXPECT_TRUE(isSoundStoredValue(ratio)) << inputs({K, L, r});
                } catch (const FatalError& fault) {
                    EXPECT_TRUE(faultIsSound(fault, {FailurePlace::SlendernessRatio}))
                        << describe(fault) << inputs({K, L, r});
                }
            }
        }
    }
    // Both kinds of outcome occur, so the sweep checks values as well as faults.
    EXPECT_GT(values, 0);
    // Together with the check above this guards against a sweep in which one of the two branches
    // was never entered.
    EXPECT_GT(faults, 0);
}

// The stresses, or the fault as "<message> at <place>".
std::string outcomeOf(const std::function<ColumnStresses()>& call)
{
    // Stresses are written as bits, so two outcomes are equal as strings only if each single
    // agrees exactly, sign of zero included. Three groups of eight digits, each with a blank, take
    // 27 characters of the buffer.
    try {
        const ColumnStresses result = call();
        char text[64];
        std::snprintf(text, sizeof text, "%08X %08X %08X ", bitsOf(result.Scr), bitsOf(result.FS), bitsOf(result.Fa));
        return text + std::string(result.typeLabel);
    } catch (const FatalError& fault) {
        return describe(fault);
    }
}

// A schedule takes Cc's cube once for a material: every input, special ones included, gives
// the same bits or the same fault as the formula taking the cube itself.
TEST(SpecialInputs, ACubeTakenOnceGivesTheFormulasOwnOutcome)
{
    int faults = 0;
    for (const float E : kSpecialFloats) {
        for (const float Fy : kSpecialFloats) {
            for (const float KLr : kSpecialFloats) {
                for (const float Cc : kSpecialFloats) {
                    const std::string own = outcomeOf([&] { return columnStresses(KLr, Cc, E, Fy); });
                    // The limit is built inside the lambda, so a fault thrown while taking the
                    // cube would be compared too, place included, and not escape the test.
                    const std::string taken =
                        outcomeOf([&] { return columnStresses(KLr, slendernessLimit(Cc), E, Fy); });
                    EXPECT_EQ(taken, own) << inputs({KLr, Cc, E, Fy});
                    // Only a fault's text contains " at "; a success is hex digits and a label.
                    // The count shows below that faults were compared as well as values.
                    faults += own.find(" at ") != std::string::npos ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(faults, 0);
}

// ---- result stores ----

TEST(StressTable, StartsEmptyAndStoresRowsOneTo200)
{
    StressTable table;
    // Begins at 0 although the table stores from 1: row 0 can be read and stays empty, while
    // storeTableRow refuses it.
    for (int n = 0; n < StressTable::kRows; ++n) {
        ASSERT_EQ(table.row(n).Scr, 0.0f) << n;
        ASSERT_EQ(table.row(n).Fa, 0.0f) << n;
        ASSERT_TRUE(table.row(n).typeLabel.empty()) << n;
    }
    storeTableRow(table, 1, kShortLabel, 35998.87f, 1.66964f, 21560.85f);
    storeTableRow(table, 200, kSlenderLabel, 7155.452f, 1.9166666f, 3733.28f);
    storeTableRow(table, 100, kShortLabel, 1, 2, 3);
    // The second write to row 100 must replace every column of the first, which the checks for row
    // 100 confirm.
    storeTableRow(table, 100, kSlenderLabel, 4, 5, 6);

    EXPECT_EQ(table.row(1).typeLabel, "Short");
    EXPECT_EQ(table.row(1).Scr, 35998.87f);
    EXPECT_EQ(table.row(1).FS, 1.66964f);
    EXPECT_EQ(table.row(1).Fa, 21560.85f);
    EXPECT_EQ(table.row(200).typeLabel, "Slender");
    EXPECT_EQ(table.row(200).Fa, 3733.28f);
    EXPECT_EQ(table.row(100).typeLabel, "Slender");
    EXPECT_EQ(table.row(100).Scr, 4.0f);
    EXPECT_EQ(table.row(100).FS, 5.0f);
    EXPECT_EQ(table.row(100).Fa, 6.0f);
    // Row 0, the neighbours of the written rows and both sides of 100: an index off by one would
    // show up here.
    for (const int untouched : {0, 2, 99, 101, 199}) {
        EXPECT_EQ(table.row(untouched).Scr, 0.0f) << untouched;
        EXPECT_TRUE(table.row(untouched).typeLabel.empty()) << untouched;
    }
}

TEST(StressTable, RowsOutsideTheRangeAreRefused)
{
    StressTable table;
    for (const int row : {-1, 0, 201, 32767}) {
        SCOPED_TRACE(row);
        EXPECT_THROW(storeTableRow(table, row, kShortLabel, 1, 2, 3), std::out_of_range);
    }
    // Reading has a wider range than storing: row 0 is missing here because it may be read. The
    // cast discards a result that is not wanted.
    EXPECT_THROW(static_cast<void>(table.row(-1)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(table.row(201)), std::out_of_range);
}

TEST(CaseLog, GrowsPastFifteenRowsAndKeepsEveryRow)
{
    CaseLog log;
    EXPECT_EQ(log.rowCount(), 0);
    constexpr int kCases = 40;
    for (int i = 1; i <= kCases; ++i) {
        // Small whole numbers with halves, quarters and eighths are exact in single, so the
        // comparisons below can use plain equality. Case 3, for example, stores K 3, L 3.5, r
        // 3.25, Scr 3000, FS 0.375 and Fa 300.
        const auto value = static_cast<float>(i);
        storeCaseRow(log, i, i % 2 ? kShortLabel : kSlenderLabel, value, value + 0.5f, value + 0.25f, 1000 * value,
                     value / 8, 100 * value);
    }
    ASSERT_EQ(log.rowCount(), kCases);
    // Reads back only after all 40 are stored, so rows lost or changed while the log grew would be
    // noticed. Each column has its own value, which exposes swapped arguments.
    for (int i = 1; i <= kCases; ++i) {
        SCOPED_TRACE(i);
        const auto value = static_cast<float>(i);
        const CaseRow& row = log.row(i);
        EXPECT_EQ(row.typeLabel, i % 2 ? "Short" : "Slender");
        EXPECT_EQ(row.K, value);
        EXPECT_EQ(row.L, value + 0.5f);
        EXPECT_EQ(row.r, value + 0.25f);
        EXPECT_EQ(row.Scr, 1000 * value);
        EXPECT_EQ(row.FS, value / 8);
        EXPECT_EQ(row.Fa, 100 * value);
    }
}

TEST(CaseLog, WritingAheadLeavesEmptyRowsAndRewritingKeepsTheOthers)
{
    CaseLog log;
    storeCaseRow(log, 1, kShortLabel, 1, 120, 2, 31924.79f, 1.831632f, 17429.69f);
    // Row 5 is stored when only row 1 exists: the count jumps to 5 and rows 2 to 4 come into being
    // empty.
    storeCaseRow(log, 5, kSlenderLabel, 1, 240, 1.5f, 11180.39f, 1.9166666f, 5833.249f);
    ASSERT_EQ(log.rowCount(), 5);
    for (const int gap : {2, 3, 4}) {
        EXPECT_EQ(log.row(gap).K, 0.0f) << gap;
        EXPECT_TRUE(log.row(gap).typeLabel.empty()) << gap;
    }
    // Rewriting an earlier row must neither shorten the log to that row nor append a new one.
    storeCaseRow(log, 1, kSlenderLabel, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(log.rowCount(), 5);
    EXPECT_EQ(log.row(1).typeLabel, "Slender");
    EXPECT_EQ(log.row(1).Fa, 7.0f);
    EXPECT_EQ(log.row(5).L, 240.0f);
    EXPECT_EQ(log.row(5).typeLabel, "Slender");
}

TEST(CaseLog, RowsOutsideTheLogAreRefused)
{
    CaseLog log;
    // Sets the count to 3, which makes row 4 the first that cannot be read. Storing has no such
    // upper limit here, since writing ahead extends the log.
    storeCaseRow(log, 3, kShortLabel, 1, 2, 3, 4, 5, 6);
    EXPECT_THROW(storeCaseRow(log, 0, kShortLabel, 1, 2, 3, 4, 5, 6), std::out_of_range);
    EXPECT_THROW(storeCaseRow(log, -1, kShortLabel, 1, 2, 3, 4, 5, 6), std::out_of_range);
    EXPECT_THROW(static_cast<void>(log.row(0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(log.row(4)), std::out_of_range);
    // The refused calls must leave the log as it was; a store that grew it before checking the row
    // number would change the count.
    EXPECT_EQ(log.rowCount(), 3);
}

}  // namespace
}  // namespace brelko
