// Column entry: the identification until confirmed, then K (0.5 to 20.0), L and r until
// confirmed, under the kept identification.
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "single/column_run.hpp"

namespace brelko {

namespace {

// Only a single Y or y counts as yes; an empty answer, "yes" or anything else is a no, and the
// caller's loop asks again.
bool isYes(const std::string& answer) { return answer == "Y" || answer == "y"; }

void enterIdentification(Program& program)
{
    Console& console = program.console;
    for (;;) {
        moveCursor(console, 5, 8);
        writeText(console, "Enter Column Identification", Separator::NewLine);
        moveCursor(console, 6, 8);
        program.column.identification = readLine(console, "", true);
        moveCursor(console, 9, 8);
        const std::string answer = promptText(console, "      Is Identification Correct ?  Yes or No (Y/N)  ");
        clearScreen(console);
        if (isYes(answer)) return;
    }
}

// Both ends are accepted: 0.5 and 20.0 pass, while 0.4 and 20.5 are refused.
bool kInRange(float K) { return !(K < 0.5f || K > 20.0f); }

// K is stored before it is tested, so a refused value stays in the column until the next entry
// overwrites it; the loop returns only once K is in range.
void enterK(Program& program)
{
    Console& console = program.console;
    for (;;) {
        clearScreen(console);
        moveCursor(console, 5, 8);
        writeText(console, program.column.identification, Separator::NewLine);
        writeText(console, "", Separator::NewLine);
        writeText(console, "", Separator::NewLine);
        program.column.K = promptNumber(console, "          Enter K  ");
        // Returns without clearing, so the prompts for L and r follow below K on the same screen.
        if (kInRange(program.column.K)) return;
        moveCursor(console, 14, 10);
        writeText(console, "Out of range.  See AISC manual.", Separator::NewLine);
        // The clear at the top of the loop would wipe the message at once without this wait.
        waitKey(console);
    }
}

// A no starts again from K, with the confirmed identification kept.
void enterValues(Program& program)
{
    Console& console = program.console;
    for (;;) {
        enterK(program);
        writeText(console, "", Separator::NewLine);
        program.column.L = promptNumber(console, "          Enter L (inches)  ");
        writeText(console, "", Separator::NewLine);
        program.column.r = promptNumber(console, "          Enter R (inches)  ");
        moveCursor(console, 16, 10);
        const std::string answer = promptText(console, "Are Values Correct ?    Y/N  ");
        clearScreen(console);
        if (isYes(answer)) return;
    }
}

}  // namespace

void enterColumn(Program& program)
{
    enterIdentification(program);
    enterValues(program);
    // Rows count from 1, and printCaseRows prints firstUnprinted to caseIndex inclusive, so a
    // first printing at this point sends just row 1.
    program.caseIndex = 1;
    program.firstUnprinted = 1;
}

}  // namespace brelko
