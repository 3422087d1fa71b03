// Every letter, in both cases, at every question that takes a letter: the menu's own letters
// do their work in either case, and every other letter is refused as that question refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_console.hpp"

namespace brelko {
namespace {

using testing::ScriptedRun;

void typeMaterialLines(ScriptedRun& run)
{
    run.keys.type(" ");
    run.keys.line("A36");
    run.keys.line("29000000");
    run.keys.line("36000");
}

void typeColumnLines(ScriptedRun& run)
{
    run.keys.line("1");
    run.keys.line("120");
    run.keys.line("2");
}

// Up to the result screen of column C-1, its key typed: the review menu waits.
void reachReviewMenu(ScriptedRun& run)
{
    testing::typeStandardMaterial(run.keys);
    run.keys.line("C");
    run.keys.line("C-1");
    run.keys.line("Y");
    typeColumnLines(run);
    run.keys.line("Y");
    run.keys.type(" ");
}

// What a question led to: the first of its outcomes whose text is on the screen (or, for a
// text starting with "paper:", on the paper).
struct Outcome {
    std::string name;
    std::string shown;
};

struct Question {
    const char* name;
    std::function<void(ScriptedRun&)> reach;
    bool singleKey;                 // answered by a key alone, not a line
    std::string letters;            // the letters it takes, in both cases
    std::vector<Outcome> outcomes;  // one for each of its letters' upper case, then the refusal
};

std::string outcomeOf(const ScriptedRun& run, const std::vector<Outcome>& outcomes)
{
    const std::string screen = run.screenText();
    for (const Outcome& outcome : outcomes) {
        const bool onPaper = outcome.shown.starts_with("paper:");
        const std::string text = onPaper ? outcome.shown.substr(6) : outcome.shown;
        if ((onPaper ? run.printer.bytes : screen).find(text) != std::string::npos) return outcome.name;
    }
    return "nothing known:\n" + screen;
}

TEST(MenuLetters, EveryLetterInBothCasesAtEveryQuestion)
{
    const Question questions[] = {
        {"the run choice",
         [](ScriptedRun& run) { testing::typeStandardMaterial(run.keys); },
         false,
         "CT",
         {{"C", "Enter Column Identification"},
          {"T", "Define a range of KL/r values"},
          {"refused", "Letter entered must be  C  or  T ."}}},
        {"the review menu",
         reachReviewMenu,
         true,
         "RPE",
         {{"R", "Enter letter K, L, or  r  to change"},
          {"P", "paper:CRITICAL / ALLOWABLE COLUMN STRESSES"},
          {"E", "1.  Print Registration Form"},
          {"refused", "Letter selected must be either R, P, or E"}}},
        {"the letter of the value to change",
         [](ScriptedRun& run) {
             reachReviewMenu(run);
             run.keys.type("R");
         },
         false,
         "KLR",
         {{"K", "Enter  K  ?"}, {"L", "Enter  L  ?"}, {"R", "Enter  r  ?"}, {"refused", "Enter letter K, L, or  r"}}},
        {"the hard-copy question",
         [](ScriptedRun& run) {
             testing::typeStandardMaterial(run.keys);
             run.keys.line("T");
             run.keys.line("1");
             run.keys.line("3");
         },
         false,
         "YN",
         {{"Y", "paper:Critical / Allowable  Column Stresses"},
          {"N", "1.  Print Registration Form"},
          {"refused", "Print hard copy ?"}}},
        {"the material's confirmation",
         [](ScriptedRun& run) { typeMaterialLines(run); },
         false,
         "Y",
         {{"Y", "Enter  - C -  to obtain a single column solution"},
          {"refused", "Enter Material Name / Specification"}}},
        {"the identification's confirmation",
         [](ScriptedRun& run) {
             testing::typeStandardMaterial(run.keys);
             run.keys.line("C");
             run.keys.line("C-1");
         },
         false,
         "Y",
         {{"Y", "Enter K  ?"}, {"refused", "Enter Column Identification"}}},
        {"the column values' confirmation",
         [](ScriptedRun& run) {
             testing::typeStandardMaterial(run.keys);
             run.keys.line("C");
             run.keys.line("C-1");
             run.keys.line("Y");
             typeColumnLines(run);
         },
         false,
         "Y",
         {{"Y", "CRITICAL / ALLOWABLE COLUMN STRESSES"}, {"refused", "Enter K  ?"}}},
        {"the closing menu, which takes numbers",
         [](ScriptedRun& run) {
             reachReviewMenu(run);
             run.keys.type("E");
         },
         false,
         "",
         {{"refused", "Redo from start"}}},
    };
    for (const Question& question : questions) {
        for (char upper = 'A'; upper <= 'Z'; ++upper) {
            const std::size_t taken = question.letters.find(upper);
            const std::string expected = taken == std::string::npos ? "refused" : question.outcomes[taken].name;
            for (const char letter : {upper, static_cast<char>(upper - 'A' + 'a')}) {
                ScriptedRun run;
                question.reach(run);
                run.keys.later();
                if (question.singleKey)
                    run.keys.type(std::string(1, letter));
                else
                    run.keys.line(std::string(1, letter));
                run.run();
                EXPECT_EQ(outcomeOf(run, question.outcomes), expected) << question.name << ", letter " << letter;
            }
        }
    }
}

}  // namespace
}  // namespace brelko
