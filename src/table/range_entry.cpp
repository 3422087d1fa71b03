// The KL/r range: lowest 1 to 199, highest from the lowest to 200; a refused value starts
// the whole entry over from a cleared screen, without a message.
#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"
#include "table/table_run.hpp"

namespace brelko {

bool enterLowestKLr(Program& program)
{
    moveCursor(program.console, 8, 12);
    program.lowestKLr = promptInteger(program.console, "Enter lowest value of KL/r  ");
    if (program.lowestKLr < 1 || program.lowestKLr >= 200) return false;
    program.slendernessRatio = static_cast<float>(program.lowestKLr);
    program.caseIndex = program.lowestKLr;
    return true;
}

bool enterHighestKLr(Program& program, std::int16_t lowest)
{
    moveCursor(program.console, 10, 12);
    program.highestKLr = promptInteger(program.console, "Enter highest value of KL/r  ");
    return lowest <= program.highestKLr && program.highestKLr <= 200;
}

void enterRange(Program& program)
{
    Console& console = program.console;
    for (;;) {
        clearScreen(console);
        moveCursor(console, 5, 8);
        writeText(console, "    Define a range of KL/r values between 1 and 200, integers", Separator::NewLine);
        writeText(console, "    only, by entering the lowest and highest values", Separator::NewLine);
        if (enterLowestKLr(program) && enterHighestKLr(program, program.lowestKLr)) return;
    }
}

}  // namespace brelko
