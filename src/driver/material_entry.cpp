// Material name, E and Fy, asked again from a cleared screen until confirmed with "Y" or "y";
// then the run letter, C or T in either case, asked until one of them is given.
#include "driver/material_entry.hpp"

#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"

namespace brelko {

namespace {

// Runs two screen dialogues as loops that leave only on an accepted answer and write straight into
// the shared Program. Each pass overwrites what the one before stored, so the values of the last
// pass are the ones that stand. Both loops use program.answer, which holds the run letter once
// chooseRunKind returns.
bool isYes(const std::string& answer) { return answer == "Y" || answer == "y"; }

void writeEmptyLines(Console& console, int count)
{
    for (int i = 0; i < count; ++i) writeText(console, "", Separator::NewLine);
}

}  // namespace

void enterMaterial(Program& program)
{
    Console& console = program.console;
    for (;;) {
        clearScreen(console);
        writeEmptyLines(console, 6);
        writeText(console, "               Enter Material Name / Specification", Separator::NewLine);
        writeEmptyLines(console, 1);
        program.material.name = readLine(console, "               ", false);
        writeEmptyLines(console, 1);
        writeText(console, "               Enter material properties  ", Separator::NewLine);
        writeEmptyLines(console, 1);
        program.material.E = promptNumber(console, "                    Modulus of elasticity, E  ");
        writeEmptyLines(console, 1);
        program.material.Fy = promptNumber(console, "                    Yield strength, Fy  ");
        writeEmptyLines(console, 4);
        program.answer = promptText(console, "                    Are Values Correct ?  Y/N  ");
        // Anything but a lone Y or y, an empty answer or "yes" included, starts over from the
        // name; no single value can be corrected alone.
        if (isYes(program.answer)) return;
    }
}

void chooseRunKind(Program& program)
{
    Console& console = program.console;
    for (;;) {
        clearScreen(console);
        moveCursor(console, 10, 12);
        writeText(console, "Enter  - C -  to obtain a single column solution", Separator::NewLine);
        moveCursor(console, 12, 12);
        program.answer = promptText(console, "Enter  - T -  to obtain a table of allowable stresses  ");
        const std::string& a = program.answer;
        // The letter stays in program.answer in the case it was typed, so code that reads it has
        // to accept both.
        if (a == "c" || a == "C" || a == "t" || a == "T") return;
        moveCursor(console, 16, 12);
        writeText(console, "Letter entered must be  C  or  T . ", Separator::NewLine);
        // The next pass begins by clearing the screen, so without this wait the message would
        // vanish at once.
        waitKey(console);
    }
}

}  // namespace brelko
