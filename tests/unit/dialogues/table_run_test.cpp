// The table road through scripted keys: the range entry, the screen table, the hard-copy
// question with the closing menu, and the printed table.
#include <gtest/gtest.h>

#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::expectGolden;
using testing::ScriptedRun;
using testing::withUnixLineEnds;

// The two range texts are simply typed one after the other. If the first is refused, the second
// answers the question for the lowest value again, and a test has to type the rest itself.
void typeTableRange(ScriptedRun& run, const char* lowest, const char* highest, std::string_view E = "29000000",
                    std::string_view Fy = "36000")
{
    run.keys.type(" ");
    run.keys.line("A36");
    run.keys.line(E);
    run.keys.line(Fy);
    run.keys.line("Y");
    run.keys.line("T");
    run.keys.line(lowest);
    run.keys.line(highest);
}

// The two formulas meet at half of Fy, 18000, for a ratio a little above 126. So 126 is still
// Short with 18028, and 127 is already Slender with 17746.
TEST(TableScreen, WorkedExampleAroundCc)
{
    ScriptedRun run;
    typeTableRange(run, "126", "127");
    run.run();
    EXPECT_EQ(run.row(7), "          126       18028        1.917         9406       Short");
    EXPECT_EQ(run.row(8), "          127       17746        1.917         9259       Slender");
    EXPECT_EQ(run.row(9), "");
    EXPECT_EQ(run.row(10), "");
    EXPECT_EQ(run.row(11), "     Print hard copy ?     Y/N  ?");
    // The question takes 33 columns and a blank follows it, so the typed answer starts in column
    // 35.
    EXPECT_EQ(run.program.console.screen.column(), 35);
    expectGolden("table_126_127.txt", run.screenText());
}

// The 200 lines scroll the headings away. What stays is 180 to 200 on rows 1 to 21, two empty rows
// and the question on row 24.
TEST(TableScreen, FullRangeLeavesTheLastLinesAndThePrompt)
{
    ScriptedRun run;
    typeTableRange(run, "1", "200");
    run.run();
    EXPECT_EQ(run.row(1), "          180        8834        1.917         4609       Slender");
    EXPECT_EQ(run.row(21), "          200        7155        1.917         3733       Slender");
    EXPECT_EQ(run.row(24), "     Print hard copy ?     Y/N  ?");
    expectGolden("table_screen_1_200.txt", run.screenText());
}

// The cases are the widest range, a range of one value, and small units. E = 29000 with Fy = 36
// has the same ratio as 29000000 with 36000, so 125 to 128 still crosses from Short to Slender
// between 126 and 127.
TEST(TableHardCopy, GoldenPrintouts)
{
    const struct {
        const char *lowest, *highest, *E, *Fy, *golden;
    } cases[] = {
        {"1", "200", "29000000", "36000", "hardcopy_1_200.txt"},
        {"50", "50", "29000000", "36000", "hardcopy_one_row.txt"},
        {"125", "128", "29000", "36", "hardcopy_small_units.txt"},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        typeTableRange(run, c.lowest, c.highest, c.E, c.Fy);
        run.keys.line("y");
        run.run();
        // The printed table ends the program without passing through the closing menu.
        EXPECT_EQ(run.result.outcome, RunOutcome::Finished) << c.golden;
        EXPECT_EQ(run.screenText(), "") << "the screen is cleared at the end";
        expectGolden(c.golden, withUnixLineEnds(run.printer.bytes));
        EXPECT_EQ(std::count(run.printer.bytes.begin(), run.printer.bytes.end(), '\r'),
                  std::count(run.printer.bytes.begin(), run.printer.bytes.end(), '\n'));
    }
}

TEST(TableHardCopy, SmallUnitsStandRightAligned)
{
    ScriptedRun run;
    typeTableRange(run, "1", "1", "29000", "36");
    run.keys.line("Y");
    run.run();
    const std::string printed = withUnixLineEnds(run.printer.bytes);
    const std::string line7 = "    Mod. of Elasticity, E =     29,000    Yield Strength, Fy =      36";
    EXPECT_NE(printed.find(line7 + "\n"), std::string::npos) << printed;
    // These two look at the expected text itself and fix its columns: 29,000 ends in column 38 and
    // 36 in column 70, counted from 1.
    EXPECT_EQ(line7.substr(32, 6), "29,000");
    EXPECT_EQ(line7.substr(68, 2), "36");
}

// The lowest value may be 1 to 199 and the highest anything from the lowest to 200, both tested
// after rounding: 200.4 passes as 200, while 199.5 becomes 200 and is too high for a lowest value.
// A highest value out of range starts the entry over from the lowest. The number 40000 does not
// fit a 16-bit integer and is turned down by the prompt, but -32768 just fits and is refused by
// the range test.
TEST(RangeEntry, CasesAsScriptedDialogues)
{
    const struct {
        const char* name;
        std::vector<const char*> answers;
        int lowest, highest;
    } cases[] = {
        {"199 to 200", {"199", "200"}, 199, 200},
        {"50 to 50", {"50", "50"}, 50, 50},
        {"1 to 200", {"1", "200"}, 1, 200},
        {"0 refused", {"0", "10", "20"}, 10, 20},
        {"negative refused", {"-5", "10", "20"}, 10, 20},
        {"200 as lowest refused", {"200", "10", "20"}, 10, 20},
        {"50 to 49 refused", {"50", "49", "10", "20"}, 10, 20},
        {"50 to 201 refused", {"50", "201", "10", "20"}, 10, 20},
        {"0.4 rounds to 0", {"0.4", "10", "20"}, 10, 20},
        {"199.5 rounds to 200", {"199.5", "10", "20"}, 10, 20},
        {"200.4 as highest rounds to 200", {"10", "200.4"}, 10, 200},
        {"empty lowest refused", {"", "10", "20"}, 10, 20},
        {"empty highest refused", {"10", "", "10", "20"}, 10, 20},
        {"abc asked again by the prompt", {"abc", "10", "20"}, 10, 20},
        {"40000 overflow asked again", {"40000", "10", "20"}, 10, 20},
        {"-32768 refused", {"-32768", "10", "20"}, 10, 20},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        typeTableRange(run, c.answers[0], c.answers[1]);
        // The first two answers were typed with the range; those left over answer the questions
        // asked again.
        for (std::size_t i = 2; i < c.answers.size(); ++i) run.keys.line(c.answers[i]);
        run.run();
        EXPECT_EQ(run.program.lowestKLr, c.lowest) << c.name;
        EXPECT_EQ(run.program.highestKLr, c.highest) << c.name;
        // The table leaves caseIndex one past its last ratio, so 10 to 20 ends with 21.
        EXPECT_EQ(run.program.caseIndex, c.highest + 1) << c.name;
        // Table lines start on row 7 and two empty rows follow them, so 50 to 50 puts the question
        // on row 10 and 10 to 20 on row 20. Longer tables scroll and keep it on row 24.
        const int promptRow = std::min(9 + (c.highest - c.lowest + 1), 24);
        EXPECT_EQ(run.row(promptRow), "     Print hard copy ?     Y/N  ?") << c.name;
    }
}

// The prompt repeats its own question below the message, and the screen is not cleared as it is
// after a value out of range.
TEST(RangeEntry, UnreadableAnswerIsAskedAgainWithoutAStartOver)
{
    ScriptedRun run;
    typeTableRange(run, "abc", "10");
    run.keys.line("40000");
    run.run();
    EXPECT_EQ(run.row(5), "           Define a range of KL/r values between 1 and 200, integers") << "no start-over";
    EXPECT_EQ(run.row(8), "           Enter lowest value of KL/r  ? abc");
    EXPECT_EQ(run.row(9), "");
    EXPECT_EQ(run.row(11), "Enter lowest value of KL/r  ? 10") << "asked again below the message";
    // The question for the highest value starts in column 12 of row 10, so it overwrites the
    // message there and leaves only its first 11 characters.
    EXPECT_EQ(run.row(10), "Redo from sEnter highest value of KL/r  ? 40000")
        << "the highest prompt keeps its fixed place";
    EXPECT_EQ(run.row(12), "Overflow");
    EXPECT_EQ(run.row(13), "Redo from start");
    EXPECT_EQ(run.row(14), "Enter highest value of KL/r  ?");
    // The overflow concerns the highest value alone; the lowest one already accepted is kept.
    EXPECT_EQ(run.program.lowestKLr, 10);
}

TEST(HardCopyQuestion, NoLeadsToTheClosingMenuAndTheQuestionComesBack)
{
    ScriptedRun run;
    typeTableRange(run, "126", "127");
    run.keys.line("yes");  // asked again on the next line
    run.keys.line("N");
    run.keys.line("1");
    run.keys.type("k");
    run.keys.line("Y");
    run.run();
    EXPECT_EQ(run.result.outcome, RunOutcome::Finished);
    const std::string printed = withUnixLineEnds(run.printer.bytes);
    // The form has 63 lines and the table 11 besides its two rows for 126 and 127.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 63 + 11 + 2) << "the form, then the table";
    EXPECT_EQ(printed.find("REGISTRATION FORM"), 31u + 2u);
    const auto& afterForm = run.display.shownScreens.back();
    // Only the start of the row is compared, since the typed answer may follow the question.
    EXPECT_EQ(afterForm[14].rfind("     Print hard copy ?     Y/N  ?", 0), 0u)
        << "asked again on row 15, below the set-up lines";
    EXPECT_EQ(afterForm[13], "                          Press any key to begin");
}

// Choice 3 returns without a key and without clearing the screen, so the question appears under
// the menu text, on row 17.
TEST(HardCopyQuestion, ChoiceThreeAsksAgainBelowTheMenu)
{
    ScriptedRun run;
    typeTableRange(run, "126", "127");
    run.keys.line("n");
    run.keys.line("3");
    run.run();
    EXPECT_EQ(run.row(17), "     Print hard copy ?     Y/N  ?");
}

}  // namespace
}  // namespace brelko
