// The single-column road through scripted keys: column entry, the result screen, the review
// menu, value changes, the cumulative printed report and the closing menu.
#include <gtest/gtest.h>

#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::expectGolden;
using testing::ScriptedRun;
using testing::withUnixLineEnds;

// Material, C, the identification confirmed, K, L, r confirmed: the first result screen follows.
void typeColumn(ScriptedRun& run, const char* K, const char* L, const char* r, const char* id = "Column C-1")
{
    // The values are passed as text and typed as they are, so a test can also give an empty answer
    // or one like 1E30.
    testing::typeStandardMaterial(run.keys);
    run.keys.line("C");
    run.keys.line(id);
    run.keys.line("Y");
    run.keys.line(K);
    run.keys.line(L);
    run.keys.line(r);
    // This Y confirms K, L and r together; any other letter would ask for all three again and keep
    // the identification.
    run.keys.line("Y");
}

// Rows count from 0 here but from 1 in run.row(), so lastShown(run)[9] is row 10. At least one
// screen must have been shown, and the reference lives only as long as the run.
const std::vector<std::string>& lastShown(const ScriptedRun& run) { return run.display.shownScreens.back(); }

// Empty rows at the end are dropped from a copy, while those above or between texts stay as bare
// newlines, so an expected screen can be written without filling it to its full height.
std::string joined(const std::vector<std::string>& rows)
{
    std::vector<std::string> trimmed = rows;
    while (!trimmed.empty() && trimmed.back().empty()) trimmed.pop_back();
    std::string text;
    for (const std::string& row : trimmed) text += row + "\n";
    return text;
}

// K * L / r is 60 in the first case and 160 in the second, on either side of the change from Short
// to Slender, which lies between 126 and 127 for this material. The allowable stress comes from
// the unrounded factor: 11180 / 1.917 would give 5832, where the screen shows 5833.
TEST(ResultScreen, WorkedExamplesAsGoldenScreens)
{
    const struct {
        const char *K, *L, *r, *golden, *row10;
    } cases[] = {
        {"1", "120", "2", "result_short.txt",
         "   1.000    120.000      2.000      31925     1.832      17430    Short"},
        {"1", "240", "1.5", "result_slender.txt",
         "   1.000    240.000      1.500      11180     1.917       5833    Slender"},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        typeColumn(run, c.K, c.L, c.r);
        run.run();
        EXPECT_EQ(run.row(10), c.row10) << c.golden;
        // The cursor is checked as well as the text, because whatever is printed next starts from
        // there.
        EXPECT_EQ(run.program.console.screen.row(), 17) << c.golden;
        EXPECT_EQ(run.program.console.screen.column(), 1) << c.golden;
        expectGolden(c.golden, run.screenText());
    }
}

// The 200 characters do not fit behind the label, so they start on the next row and fill rows 6
// and 7 with 80 each and row 8 with the last 40. That pushes the case line down three rows, from
// 10 to 13.
TEST(ResultScreen, LongIdentificationWrapsByTheLineFitRule)
{
    const std::string id(200, 'i');
    ScriptedRun run;
    typeColumn(run, "1", "120", "2", id.c_str());
    run.run();
    EXPECT_EQ(run.row(5), " Column Identification");
    EXPECT_EQ(run.row(6), std::string(80, 'i'));
    EXPECT_EQ(run.row(8), std::string(40, 'i'));
    EXPECT_EQ(run.row(13), "   1.000    120.000      2.000      31925     1.832      17430    Short");
}

TEST(PrintedReport, FirstPrintThenAgainWithoutAChange)
{
    ScriptedRun run;
    typeColumn(run, "1", "120", "2");
    // The space leaves the result screen; each P is then read by the review menu, which comes back
    // after a printing without asking for a key.
    run.keys.type(" PP");
    run.run();
    // One case exists and it is printed, so the next one to print is number 2. The second P finds
    // nothing new and leaves this number as it is.
    EXPECT_EQ(run.program.firstUnprinted, 2);
    expectGolden("report_first_then_again.txt", withUnixLineEnds(run.printer.bytes));
    std::size_t lines = 0;
    for (std::size_t i = 0; i < run.printer.bytes.size(); ++i)
        if (run.printer.bytes[i] == '\n') {
            ++lines;
            // The golden comparison works on converted line ends and would not notice a missing
            // CR, so the raw bytes are checked here.
            EXPECT_EQ(run.printer.bytes[i - 1], '\r') << "byte " << i;
        }
    // The first printing has 12 heading lines, 1 case and 2 closing lines; the second has the
    // heading and closing lines alone, since its case is already on paper.
    EXPECT_EQ(lines, 12u + 1 + 2 + 12 + 2);
}

// Each change starts from the values left by the one before: L, r and K in turn give 1/240/2, then
// 1/240/1.5, then 25/240/1.5. Every accepted change shows a new result screen, so a space comes
// before the next menu letter.
TEST(PrintedReport, ThreeChangesThenPrintSendsFourCasesInOrder)
{
    ScriptedRun run;
    typeColumn(run, "1", "120", "2");
    run.keys.type(" R");
    run.keys.line("L");
    run.keys.line("240");
    run.keys.type(" R");
    run.keys.line("x");  // refused letter: asked again, caseIndex unchanged
    run.keys.line("r");
    run.keys.line("1.5");
    run.keys.type(" R");
    run.keys.line("K");
    run.keys.line("25");  // no range test here
    run.keys.type(" P");
    run.run();
    EXPECT_EQ(run.program.caseIndex, 4);
    // Cases count from 1, so after all four are printed the first unprinted one is 5, one past
    // caseIndex.
    EXPECT_EQ(run.program.firstUnprinted, 5);
    expectGolden("report_three_changes.txt", withUnixLineEnds(run.printer.bytes));
}

// The first column is case 1 with L = 100 and change i adds case i + 1 with L = 100 + i, up to
// 130. The log has to keep them all until the single printing at the end.
TEST(PrintedReport, ThirtyChangesKeepThirtyOneCasesAndPrintThemAll)
{
    ScriptedRun run;
    typeColumn(run, "1", "100", "2");
    for (int i = 1; i <= 30; ++i) {
        run.keys.type(" R");
        run.keys.line("L");
        run.keys.line(std::to_string(100 + i));
    }
    run.keys.type(" P");
    run.run();
    EXPECT_EQ(run.program.caseLog.rowCount(), 31);
    const std::string printed = withUnixLineEnds(run.printer.bytes);
    for (int i = 0; i <= 30; ++i)
        EXPECT_NE(printed.find(std::to_string(100 + i) + ".000"), std::string::npos) << "case " << i + 1;
    const std::size_t lines = static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\n'));
    // There is one heading for all 31 cases, 45 lines in total: a long report is not broken by a
    // second heading.
    EXPECT_EQ(lines, 12u + 31 + 2);
}

TEST(PrintedReport, LongIdentificationAndNamePrintWholeByTheLineRules)
{
    const std::string id(200, 'i');
    const std::string name(200, 'n');
    ScriptedRun run;
    // The material is typed by hand, since the name has to be the long one; the space leaves the
    // opening screen.
    run.keys.type(" ");
    run.keys.line(name);
    run.keys.line("29000000");
    run.keys.line("36000");
    run.keys.line("Y");
    run.keys.line("C");
    run.keys.line(id);
    run.keys.line("Y");
    run.keys.line("1");
    run.keys.line("120");
    run.keys.line("2");
    run.keys.line("Y");
    run.keys.type(" P");
    run.run();
    const std::string printed = withUnixLineEnds(run.printer.bytes);
    // Too long for the rest of its line, each text starts on a line of its own and runs on
    // in lines of 80 characters, the printer ending each full line itself.
    const std::string expectedId = "    Column Identification:  \n" + std::string(80, 'i') + "\n" +
                                   std::string(80, 'i') + "\n" + std::string(40, 'i') + "\n";
    const std::string expectedName =
        "    Material:  \n" + std::string(80, 'n') + "\n" + std::string(80, 'n') + "\n" + std::string(40, 'n') + "\n";
    // Searching for both texts as one also proves that nothing, not even an empty line, is printed
    // between them.
    EXPECT_NE(printed.find(expectedId + expectedName), std::string::npos) << printed;
}

TEST(PrintedReport, RegistrationFormHas63Lines)
{
    ScriptedRun run;
    typeColumn(run, "1", "120", "2");
    run.keys.type(" E");
    run.keys.line("1");
    run.keys.type("k");  // the set-up screen's key
    run.run();
    // The last screen shown is the review menu that follows the form, so the set-up screen is the
    // one before it. If fewer than two were shown, at() throws instead of reading outside the
    // vector.
    const auto& setUp = run.display.shownScreens.at(run.display.shownScreens.size() - 2);
    EXPECT_EQ(joined(setUp), std::string(11, '\n') + std::string(26, ' ') + "Set up your printer\n\n" +
                                 std::string(26, ' ') + "Press any key to begin\n");
    EXPECT_EQ(lastShown(run)[9], "                        Enter  -R-  to rerun")
        << "the form leads back to the review menu";
    const std::string printed = withUnixLineEnds(run.printer.bytes);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 63);
    expectGolden("registration_form.txt", printed);
}

// Answers are rounded before they are compared, a half going to the even number, so 2.5 counts as
// 2. A number outside 1 to 3 or an empty answer draws the menu again, while text that is no number
// is turned down by the prompt itself.
TEST(ClosingMenu, ChoicesAsScriptedDialogues)
{
    const struct {
        const char* name;
        std::vector<const char*> answers;
        bool ended;
        bool printed;
    } cases[] = {
        {"2 ends", {"2"}, true, false},
        {"2.5 rounds to 2", {"2.5"}, true, false},
        {"0, 4, -1, 100 and empty redraw, then 2", {"0", "4", "-1", "100", "", "2"}, true, false},
        {"1.4 rounds to 1 and prints the form", {"1.4"}, false, true},
        {"3 returns at once", {"3"}, false, false},
        {"abc is refused by the prompt", {"abc", "2"}, true, false},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        typeColumn(run, "1", "120", "2");
        run.keys.type(" E");
        for (const char* answer : c.answers) run.keys.line(answer);
        // Choice 1 stops at the set-up screen until a key is typed; choice 3 needs none.
        if (c.printed) run.keys.type("k");
        run.run();
        // InputEnded means that the script ran out while the program still waited for an answer,
        // which is how a run that went back to the review menu ends here.
        EXPECT_EQ(run.result.outcome, c.ended ? RunOutcome::Finished : RunOutcome::InputEnded) << c.name;
        EXPECT_EQ(!run.printer.bytes.empty(), c.printed) << c.name;
        if (c.ended) {
            EXPECT_EQ(run.screenText(), std::string(11, '\n') + std::string(34, ' ') + "End\n") << c.name;
        } else if (!c.printed) {
            EXPECT_EQ(lastShown(run)[9], "                        Enter  -R-  to rerun")
                << c.name << ": back at the review menu";
        }
    }
}

// K is accepted from 0.5 to 20, both ends included, and an empty answer is refused like a number
// out of range. A refused identification is typed anew, while refused values are asked again under
// the same identification.
TEST(ColumnEntry, EdgeCasesAsScriptedDialogues)
{
    const struct {
        const char* name;
        std::vector<const char*> lines;
        float K, L, r;
        std::string identification;
    } cases[] = {
        {"K 0.5 accepted", {"id", "Y", "0.5", "10", "1", "Y"}, 0.5f, 10, 1, "id"},
        {"K 20 accepted", {"id", "Y", "20", "10", "1", "Y"}, 20, 10, 1, "id"},
        {"K 0.49 refused", {"id", "Y", "0.49", "\x1b", "2", "10", "1", "Y"}, 2, 10, 1, "id"},
        {"K 20.01 refused", {"id", "Y", "20.01", " ", "3", "10", "1", "Y"}, 3, 10, 1, "id"},
        {"empty K refused", {"id", "Y", "", " ", "3", "10", "1", "Y"}, 3, 10, 1, "id"},
        {"Yes refuses the identification", {"first", "Yes", "second", "y", "1", "10", "1", "Y"}, 1, 10, 1, "second"},
        {"n asks K, L, r again", {"kept", "Y", "1", "10", "1", "n", "2", "20", "3", "Y"}, 2, 20, 3, "kept"},
        {"empty identification", {"", "Y", "1", "10", "1", "Y"}, 1, 10, 1, ""},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        testing::typeStandardMaterial(run.keys);
        run.keys.line("C");
        for (const char* line : c.lines) {
            const std::string text(line);
            // These two go without Enter, because the range message waits for a single key and the
            // next entry in the list is already the new K.
            if (text == "\x1b" || text == " ")
                run.keys.type(text);  // the key after the range message
            else
                run.keys.line(text);
        }
        run.run();
        EXPECT_EQ(run.program.column.K, c.K) << c.name;
        EXPECT_EQ(run.program.column.L, c.L) << c.name;
        EXPECT_EQ(run.program.column.r, c.r) << c.name;
        EXPECT_EQ(run.program.column.identification, c.identification) << c.name;
        // Refused answers and repeated questions leave no trace in the log: one confirmed column
        // is one case.
        EXPECT_EQ(run.program.caseIndex, 1) << c.name;
        EXPECT_EQ(run.program.caseLog.rowCount(), 1) << c.name;
    }
}

TEST(ColumnEntry, RangeMessageThenTheKScreenAgain)
{
    ScriptedRun run;
    testing::typeStandardMaterial(run.keys);
    run.keys.line("C");
    run.keys.line("C-7");
    run.keys.line("Y");
    run.keys.line("25");
    run.run();
    EXPECT_EQ(run.row(14), "         Out of range.  See AISC manual.");
    run.keys.type("q");
    // The same script with one more key ends at the K screen instead of at the message, so the two
    // runs show the screen before and after that key.
    ScriptedRun again;
    testing::typeStandardMaterial(again.keys);
    again.keys.line("C");
    again.keys.line("C-7");
    again.keys.line("Y");
    again.keys.line("25");
    again.keys.type("q");
    again.run();
    // The identification stays, so only K has to be typed again.
    EXPECT_EQ(again.screenText(), "\n\n\n\n       C-7\n\n\n          Enter K  ?\n");
}

TEST(ReviewMenu, WrongKeysGiveTheMessage)
{
    for (const char* key : {"\r", " ", "x", "1"}) {
        ScriptedRun run;
        typeColumn(run, "1", "120", "2");
        run.keys.type(" ");
        run.keys.type(key);
        run.run();
        // The key is reported as a number because Enter and the space would not be visible in the
        // output.
        EXPECT_EQ(run.row(10), "    Letter selected must be either R, P, or E") << int(key[0]);
    }
}

// The answer 3 differs from all the starting values 1, 120 and 2, so a change that landed in the
// wrong value would show. The two values not chosen keep what they had.
TEST(ReviewMenu, EachLetterInEitherCaseChangesItsValue)
{
    const struct {
        const char* letter;
        float K, L, r;
    } cases[] = {
        {"K", 3, 120, 2}, {"k", 3, 120, 2}, {"L", 1, 3, 2}, {"l", 1, 3, 2}, {"r", 1, 120, 3}, {"R", 1, 120, 3},
    };
    for (const auto& c : cases) {
        ScriptedRun run;
        typeColumn(run, "1", "120", "2");
        run.keys.type(" R");
        run.keys.line(c.letter);
        run.keys.line("3");
        run.run();
        EXPECT_EQ(run.program.caseIndex, 2) << c.letter;
        EXPECT_EQ(run.program.column.K, c.K) << c.letter;
        EXPECT_EQ(run.program.column.L, c.L) << c.letter;
        EXPECT_EQ(run.program.column.r, c.r) << c.letter;
    }
}

// The ratio decides the message: 120 / 0 is a division by zero, 0 / 0 an overflow, and 1E30 /
// 1E-30 would be 1E60, beyond the largest float of about 3.4E38. An empty r counts as 0.
TEST(SolveFaults, EndTheRunWithTheirMessageAndNothingStored)
{
    const struct {
        const char *L, *r, *message;
    } cases[] = {{"120", "0", "Division by zero"},
                 {"0", "0", "Overflow"},
                 {"1E30", "1E-30", "Overflow"},
                 {"120", "", "Division by zero"}};
    for (const auto& c : cases) {
        ScriptedRun run;
        typeColumn(run, "1", c.L, c.r);
        // The key for the closing prompt is typed after the mark, as it is meant for the time
        // after the message.
        run.keys.later();
        run.keys.type("k");
        run.run();
        EXPECT_EQ(run.result.outcome, RunOutcome::Finished) << c.message;
        EXPECT_EQ(run.program.caseLog.rowCount(), 0) << c.message;
        EXPECT_EQ(run.row(2), std::string(c.message) + " in module BRELKO42 at address 1B42:03A4") << c.message;
        EXPECT_EQ(run.row(4), "Hit any key to return to system") << c.message;
    }
}

// With L = 0 the ratio is 0, so the critical stress is the full 36000 and the factor its smallest,
// 5/3, which gives 36000 / (5/3) = 21600. A zero above the line is no error as long as r is not
// zero.
TEST(SolveFaults, ZeroLengthIsAShortColumnAtFy)
{
    ScriptedRun run;
    typeColumn(run, "1", "0", "2");
    run.run();
    EXPECT_EQ(run.row(10), "   1.000      0.000      2.000      36000     1.667      21600    Short");
}

}  // namespace
}  // namespace brelko
