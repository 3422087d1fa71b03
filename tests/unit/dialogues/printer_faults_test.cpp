// A printer that fails at every byte of a whole single-column road (two printings and the
// registration form), with each printer failure: the run ends with the failure's report line,
// and what reached the printer is exactly the printout up to the failing byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::ScriptedRun;

// Material, a column, the first printing, a change of L and the second printing, the
// registration form and the end; after a later mark, the key for the closing prompt.
void typeRoadWithTwoPrintingsAndTheForm(testing::ScriptedKeys& keys)
{
    testing::typeStandardMaterial(keys);
    keys.line("C");
    keys.line("Column C-1");
    keys.line("Y");
    keys.line("1");
    keys.line("120");
    keys.line("2");
    keys.line("Y");
    // The space leaves the result screen and P prints from the review menu, which waits again
    // afterwards, so R can follow without another key.
    keys.type(" P");
    keys.type("R");
    keys.line("L");
    keys.line("240");
    keys.type(" P");
    keys.type("E");
    keys.line("1");
    keys.type("k");
    keys.type("E");
    keys.line("2");
    // A road without a failure has ended by here, so the last key is read only when a failure
    // brings up the closing prompt.
    keys.later();
    keys.type("k");
}

// The whole row has to match, but it may stand anywhere, since the report line's place depends on
// how far the road got.
bool screenHasRow(const ScriptedRun& run, const std::string& text)
{
    for (const std::string& row : run.screen())
        if (row == text) return true;
    return false;
}

// The bytes come back raw, with their CR and LF, so an index into them is also a count of bytes
// sent. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::string fullPrintout()
{
    ScriptedRun run;
    typeRoadWithTwoPrintingsAndTheForm(run.keys);
    run.run();
    EXPECT_EQ(run.result.outcome, RunOutcome::Finished);
    EXPECT_EQ(run.keys.remaining(), 2u) << "the road ends at the closing menu, the later key unread";
    return run.printer.bytes;
}

TEST(PrinterFaults, FullRoadPrintsBothReportsAndTheForm)
{
    const std::string printed = testing::withUnixLineEnds(fullPrintout());
    const std::string first = testing::readGolden("report_first_then_again.txt");
    const std::string form = testing::readGolden("registration_form.txt");
    const std::size_t caseRow = first.find("Short \n");
    ASSERT_NE(caseRow, std::string::npos);
    // The golden file holds two printings in a row and only its start applies here. The text
    // searched for has 7 characters, newline included, so the cut falls just after the first case
    // row.
    const std::size_t firstPrinting = caseRow + 7;
    EXPECT_EQ(printed.substr(0, firstPrinting), first.substr(0, firstPrinting));
    EXPECT_NE(printed.find("240.000"), std::string::npos) << "the second printing holds the changed case";
    // The form is printed last, so it is compared from the end, whatever the length of the second
    // printing.
    EXPECT_EQ(printed.substr(printed.size() - form.size()), form);
}

struct Failure {
    RunError error;
    const char* name;
    const char* reportLine;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Failure.
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class EveryByte : public ::testing::TestWithParam<Failure> {};

// One test for each failure, so that they run side by side.
TEST_P(EveryByte, FailureEndsWithItsReportAndAPrefixOfThePrintout)
{
    const Failure& failure = GetParam();
    const std::string full = fullPrintout();
    // An empty printout would let the loop below pass without a single run.
    ASSERT_GT(full.size(), 1000u);
    // Five wrong bytes end the loop, so one broken rule does not report a screen for each of more
    // than a thousand bytes.
    int wrong = 0;
    for (std::size_t n = 0; n < full.size() && wrong < 5; ++n) {
        ScriptedRun run;
        typeRoadWithTwoPrintingsAndTheForm(run.keys);
        // Bytes 0 to n - 1 arrive and byte n fails; with n = 0 the printer is opened but prints
        // nothing.
        run.printer.failAt = n;
        run.printer.failure = failure.error;
        run.run();
        // One open and one close are expected wherever the failure falls, so both printings and
        // the form share a single opening.
        const bool right = run.result.outcome == RunOutcome::Finished && run.keys.remaining() == 0 &&
                           run.printer.bytes == full.substr(0, n) && run.printer.opens == 1 &&
                           run.printer.closes == 1 && screenHasRow(run, failure.reportLine) &&
                           screenHasRow(run, "Hit any key to return to system");
        if (!right) ++wrong;
        EXPECT_TRUE(right) << failure.reportLine << ", failing at byte " << n << " of " << full.size() << ": "
                           << run.printer.bytes.size() << " bytes printed, screen:\n"
                           << run.screenText();
    }
}

// The name becomes the end of the test's name, where GoogleTest takes no spaces, so the report
// line could not serve.
INSTANTIATE_TEST_SUITE_P(
    PrinterFaults, EveryByte,
    ::testing::Values(
        Failure{RunError::OutOfPaper, "OutOfPaper", "Out of paper in module BRELKO42 at address 1B42:0756"},
        Failure{RunError::DeviceIOError, "DeviceIOError", "Device I/O error in module BRELKO42 at address 1B42:0756"},
        Failure{RunError::DeviceTimeout, "DeviceTimeout", "Device timeout in module BRELKO42 at address 1B42:0756"},
        Failure{RunError::DeviceFault, "DeviceFault", "Device fault in module BRELKO42 at address 1B42:0756"},
        Failure{RunError::DeviceUnavailable, "DeviceUnavailable",
                "Device unavailable in module BRELKO42 at address 1B42:0756"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST(PrinterFaults, PrinterThatCannotBeOpenedEndsAtTheFirstPrinting)
{
    ScriptedRun run;
    typeRoadWithTwoPrintingsAndTheForm(run.keys);
    run.printer.failOpen = true;
    run.run();
    EXPECT_EQ(run.result.outcome, RunOutcome::Finished);
    // The failure comes at the first P, yet no key is left over: the rest of the road does not
    // stay waiting behind the closing prompt.
    EXPECT_EQ(run.keys.remaining(), 0u);
    EXPECT_EQ(run.printer.bytes, "");
    EXPECT_EQ(run.printer.opens, 1);
    // The address 0734 tells a failed opening from the same message during printing, which reports
    // 0756.
    EXPECT_TRUE(screenHasRow(run, "Device unavailable in module BRELKO42 at address 1B42:0734")) << run.screenText();
    EXPECT_TRUE(screenHasRow(run, "Hit any key to return to system")) << run.screenText();
}

}  // namespace
}  // namespace brelko
