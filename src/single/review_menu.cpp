// The review menu after each result: R changes one value and solves again, P prints the
// cases not yet printed, E goes to the closing menu. Built as one loop.
#include "closing/closing_menu.hpp"
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "single/column_run.hpp"

namespace brelko {

namespace {

// Keeps the user in a loop once a column is solved: a single key picks a rerun, a printout or the
// way out, and another key brings a notice and then the menu again. A rerun first replaces K, L or
// r in the shared program, then solves with the other two as they were. The loop has no break or
// return, so it ends only when something it calls does not come back.
void showMenu(Console& console)
{
    clearScreen(console);
    moveCursor(console, 10, 25);
    writeText(console, "Enter  -R-  to rerun ", Separator::NewLine);
    moveCursor(console, 12, 25);
    writeText(console, "Enter  -P-  to print ", Separator::NewLine);
    moveCursor(console, 14, 25);
    writeText(console, "Enter  -E-  to exit ", Separator::NewLine);
}

void refuseKey(Console& console)
{
    clearScreen(console);
    moveCursor(console, 10, 5);
    writeText(console, "Letter selected must be either R, P, or E ", Separator::NewLine);
    // The menu's redraw clears the screen at once, so without this wait the notice would vanish
    // unread. The key pressed here is dropped, not taken as a choice.
    waitKey(console);
}

}  // namespace

void reviewMenu(Program& program)
{
    Console& console = program.console;
    for (;;) {
        showMenu(console);
        const std::string key = waitKey(console);
        if (key == "R" || key == "r") {
            changeValue(program);
            solveColumn(program);
        } else if (key == "P" || key == "p") {
            printCaseHeader(program);
            printCaseRows(program);
        } else if (key == "E" || key == "e") {
            closingMenu(console);
        } else {
            refuseKey(console);
        }
    }
}

void changeValue(Program& program)
{
    Console& console = program.console;
    for (;;) {
        clearScreen(console);
        moveCursor(console, 5, 8);
        const std::string letter = promptText(console, "Enter letter K, L, or  r  to change its corresponding value  ");
        writeText(console, "", Separator::NewLine);
        float* value = nullptr;
        std::string_view prompt;
        if (letter == "K" || letter == "k") {
            value = &program.column.K;
            prompt = "        Enter  K  ";
        } else if (letter == "L" || letter == "l") {
            value = &program.column.L;
            prompt = "        Enter  L  ";
        } else if (letter == "r" || letter == "R") {
            value = &program.column.r;
            prompt = "        Enter  r  ";
        }
        // An unknown letter or an empty entry leaves the pointer null, so the question is put
        // again on a cleared screen and the case index stays as it was.
        if (value != nullptr) {
            ++program.caseIndex;
            *value = promptNumber(console, prompt);
            return;
        }
    }
}

}  // namespace brelko
