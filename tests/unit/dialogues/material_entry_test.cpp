// The program from its start to the run choice, through scripted keys: the material
// screen, its confirmation loop, unreadable numbers, the run letter, and the break key.
#include <gtest/gtest.h>

#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::ScriptedRun;

// The screen at the n-th wait from the end (0 = the last screen shown).
const std::vector<std::string>& shownFromEnd(const ScriptedRun& run, std::size_t n)
{
    // The index is unsigned, so an n as large as the number of shown screens or larger wraps round
    // to a huge value and at() throws. With five screens, n = 0 gives index 4, and n = 5 throws.
    return run.display.shownScreens.at(run.display.shownScreens.size() - 1 - n);
}

TEST(MaterialEntry, ScreenStandsAsListedWhileTheConfirmationWaits)
{
    ScriptedRun run;
    run.keys.type(" ");
    run.keys.line("ASTM A36");
    run.keys.line("29000000");
    run.keys.line("36000");
    run.run();  // the input ends at the confirmation
    EXPECT_EQ(run.result.outcome, RunOutcome::InputEnded);
    const std::string expected = std::string(6, '\n') +
                                 "               Enter Material Name / Specification\n"
                                 "\n"
                                 "               ASTM A36\n"
                                 "\n"
                                 "               Enter material properties\n"
                                 "\n"
                                 "                    Modulus of elasticity, E  ? 29000000\n"
                                 "\n"
                                 "                    Yield strength, Fy  ? 36000\n"
                                 "\n\n\n\n"
                                 "                    Are Values Correct ?  Y/N  ?\n";
    EXPECT_EQ(run.screenText(), expected);
    // The question fills columns 21 to 48: 20 blanks, then 28 characters. A cursor at column 50
    // shows that one more column was passed after the question mark, which the compared text
    // cannot show because its rows end without trailing blanks.
    EXPECT_EQ(run.program.console.screen.row(), 20);
    EXPECT_EQ(run.program.console.screen.column(), 50);
}

// A single y in either case confirms; the empty answer and words that merely begin with Y refuse.
// Had a refusal been taken as a confirmation, the material would still be "first" with 1 and 2.
TEST(MaterialEntry, RefusedConfirmationAsksForEverythingAgain)
{
    for (const char* refusal : {"Yes", "N", "", "n", "YY"}) {
        ScriptedRun run;
        run.keys.type(" ");
        run.keys.line("first");
        run.keys.line("1");
        run.keys.line("2");
        run.keys.line(refusal);
        run.keys.line("second");
        run.keys.line("29000");
        run.keys.line("36");
        run.keys.line("y");
        run.run();
        EXPECT_EQ(run.program.material.name, "second") << refusal;
        // Both numbers are whole and small enough for a float to hold exactly, so they are
        // compared without a tolerance.
        EXPECT_EQ(run.program.material.E, 29000.0f) << refusal;
        EXPECT_EQ(run.program.material.Fy, 36.0f) << refusal;
        EXPECT_EQ(run.row(10), "           Enter  - C -  to obtain a single column solution") << refusal;
    }
}

// The two blanks at each end belong to the expected name, so trimming fails this test just as
// splitting at the comma or dropping the quotes would.
TEST(MaterialEntry, NameIsKeptWholeWithCommasAndQuotes)
{
    ScriptedRun run;
    run.keys.type(" ");
    run.keys.line("  \"Steel\", grade 50  ");
    run.keys.line("29000");
    run.keys.line("50");
    run.keys.line("Y");
    run.run();
    EXPECT_EQ(run.program.material.name, "  \"Steel\", grade 50  ");
}

// The leading 12 is not accepted on its own: the whole answer must be a number. The refused answer
// stays on row 13, and the question returns three rows lower. The input ends there, which leaves
// that screen to be looked at.
TEST(MaterialEntry, UnreadableNumberGivesRedoFromStartBelowIt)
{
    ScriptedRun run;
    run.keys.type(" ");
    run.keys.line("A36");
    run.keys.line("12abc");
    run.run();
    EXPECT_EQ(run.row(13), "                    Modulus of elasticity, E  ? 12abc");
    EXPECT_EQ(run.row(14), "");
    EXPECT_EQ(run.row(15), "Redo from start");
    EXPECT_EQ(run.row(16), "                    Modulus of elasticity, E  ?");
}

// The largest float is about 3.4e38, so 1e39 is well formed but does not fit. The extra report
// line moves the repeated question to row 17, one row lower than after an unreadable number.
TEST(MaterialEntry, NumberBeyondSinglePrecisionGivesOverflowThenRedo)
{
    ScriptedRun run;
    run.keys.type(" ");
    run.keys.line("A36");
    run.keys.line("1e39");
    run.run();
    EXPECT_EQ(run.row(14), "");
    EXPECT_EQ(run.row(15), "Overflow");
    EXPECT_EQ(run.row(16), "Redo from start");
    EXPECT_EQ(run.row(17), "                    Modulus of elasticity, E  ?");
}

TEST(RunChoice, WrongLetterShowsTheMessageAndAsksAgain)
{
    // "CT" and "Cc" begin with a valid letter and are still refused, so the answer must be exactly
    // one letter.
    for (const char* wrong : {"x", "CT", "", "Cc"}) {
        ScriptedRun run;
        testing::typeStandardMaterial(run.keys);
        run.keys.line(wrong);
        run.run();
        const auto& screen = shownFromEnd(run, 0);
        EXPECT_EQ(screen[15], "           Letter entered must be  C  or  T .") << wrong;
        // Screen rows are compared without trailing blanks. For the empty answer the text ends in
        // "? ", and the loop takes that last blank off; it stops at the question mark at the
        // latest, so the string never runs empty.
        std::string expected =
            "           Enter  - T -  to obtain a table of allowable stresses  ? " + std::string(wrong);
        while (expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(screen[11], expected) << wrong;
    }
    // The runs above end while the message is still showing. This one goes a step further, with a
    // key that answers the message.
    ScriptedRun run;
    testing::typeStandardMaterial(run.keys);
    run.keys.line("q");
    run.keys.type("k");
    run.run();
    EXPECT_EQ(run.row(16), "") << "after the key the choice screen is shown from a cleared screen";
    EXPECT_EQ(run.row(10), "           Enter  - C -  to obtain a single column solution");
}

TEST(RunChoice, LettersInEitherCaseStartTheirRun)
{
    const struct {
        const char* letter;
        const char* rowFiveOfTheNextScreen;
    } cases[] = {{"C", "       Enter Column Identification"},
                 {"c", "       Enter Column Identification"},
                 {"T", "           Define a range of KL/r values between 1 and 200, integers"},
                 {"t", "           Define a range of KL/r values between 1 and 200, integers"}};
    for (const auto& c : cases) {
        ScriptedRun run;
        testing::typeStandardMaterial(run.keys);
        run.keys.line(c.letter);
        run.run();
        EXPECT_EQ(run.row(5), c.rowFiveOfTheNextScreen) << c.letter;
    }
}

// The break takes effect in the middle of an answer, with no Enter after "Steel", so the report
// follows the typed letters on the same row. No key remaining at the end shows that the closing
// prompt took the "x".
TEST(BreakKey, CtrlCAtAPromptEndsWithTheBreakReport)
{
    ScriptedRun run;
    run.keys.type(" ");
    run.keys.type("Steel\x03");
    run.keys.later();    // past the discard at the break
    run.keys.later();    // past the discard before the closing prompt's wait
    run.keys.type("x");  // the key after "Hit any key to return to system"
    run.run();
    EXPECT_EQ(run.result.outcome, RunOutcome::Finished);
    EXPECT_EQ(run.row(9), "               Steel*Break*");
    EXPECT_EQ(run.row(10), "Hit any key to return to system");
    EXPECT_EQ(run.keys.remaining(), 0u);
}

// The "x" is there to be taken if the program waited for a key; it must still be in the queue at
// the end.
TEST(BreakKey, RedirectedScreenGetsNoClosingPrompt)
{
    ScriptedRun run;
    run.display.setInteractive(false);
    run.keys.type(" ");
    run.keys.type("\x03");
    run.keys.later();
    run.keys.type("x");
    run.run();
    EXPECT_EQ(run.row(9), "               *Break*");
    EXPECT_EQ(run.row(10), "");
    EXPECT_EQ(run.keys.remaining(), 1u) << "no key is waited for";
}

TEST(BreakKey, KeysTypedBeforeTheClosingPromptDoNotEndItsWait)
{
    ScriptedRun run;
    // The literal is split because a hexadecimal escape takes in every hex digit that follows it,
    // and a, b and c are hex digits: "\x03abc" would be read as one escape.
    run.keys.type(
        " \x03"
        "abc");
    run.run();
    EXPECT_EQ(run.result.outcome, RunOutcome::InputEnded) << "the typed keys were discarded, so the wait ran dry";
}

// No run letter is typed, so the fault must come before the run choice. An empty yield strength
// gives the same report as 0. Zero for both values reports an overflow, not a division by zero,
// and one negative value of the two is enough for the illegal function call.
TEST(CcComputation, FaultsEndTheRunRightAfterTheConfirmation)
{
    const struct {
        const char *E, *Fy, *report;
    } cases[] = {
        {"29000000", "0", "Division by zero in module BRELKO42 at address 1B42:0120"},
        {"29000000", "", "Division by zero in module BRELKO42 at address 1B42:0120"},
        {"0", "0", "Overflow in module BRELKO42 at address 1B42:0120"},
        {"-29000000", "36000", "Illegal function call in module BRELKO42 at address 1B42:0120"},
        {"29000000", "-36000", "Illegal function call in module BRELKO42 at address 1B42:0120"},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        run.keys.type(" ");
        run.keys.line("A36");
        run.keys.line(c.E);
        run.keys.line(c.Fy);
        run.keys.line("Y");
        // Two steps are needed, as in the break test: a key typed earlier would be discarded
        // before the closing prompt waits for it.
        run.keys.later();
        run.keys.later();
        run.keys.type("k");
        run.run();
        EXPECT_EQ(run.result.outcome, RunOutcome::Finished) << c.report;
        const auto& atTheClosingPrompt = run.display.shownScreens.back();
        // The vector counts from 0, so index 21 is row 22 and index 23 is row 24.
        EXPECT_EQ(atTheClosingPrompt[21], c.report) << c.report;
        EXPECT_EQ(atTheClosingPrompt[23], "Hit any key to return to system") << c.report;
        EXPECT_EQ(run.keys.remaining(), 0u) << c.report;
    }
}

// A zero modulus is a fault only together with a zero yield strength; with 36 the run goes on. As
// Cc is 0, even the smallest KL/r of 1 lies above it, so both rows of the range 1 to 2 are
// slender.
TEST(CcComputation, ZeroModulusGivesZeroCcAndSlenderRowsOfZeroStress)
{
    ScriptedRun run;
    run.keys.type(" ");
    run.keys.line("none");
    run.keys.line("0");
    run.keys.line("36");
    run.keys.line("Y");
    run.keys.line("T");
    run.keys.line("1");
    run.keys.line("2");
    run.run();
    EXPECT_EQ(run.program.Cc, 0.0f);
    EXPECT_EQ(run.row(7), "            1           0        1.917            0       Slender");
    EXPECT_EQ(run.row(8), "            2           0        1.917            0       Slender");
}

}  // namespace
}  // namespace brelko
