// Closing menu: 1 prints the registration form, 2 shows "End" and ends the run, the unlisted
// 3 returns at once; any other number redraws the menu.
#include "closing/closing_menu.hpp"

#include "console/keyboard_input.hpp"
#include "console/output_statement.hpp"

namespace brelko {

// Runs the last menu of the program by redrawing the whole screen on each pass until a listed
// choice or 3 is read. Printing the form returns to the caller, whereas ending the run leaves by
// throwing NormalEnd, so nothing after the call is executed then.
void closingMenu(Console& console)
{
    for (;;) {
        clearScreen(console);
        moveCursor(console, 6, 25);
        writeText(console, "1.  Print Registration Form", Separator::NewLine);
        moveCursor(console, 8, 25);
        writeText(console, "2.  End", Separator::NewLine);
        moveCursor(console, 16, 25);
        const std::int16_t choice = promptInteger(console, "Enter choice by number   ");
        switch (choice) {
        case 1: printRegistrationForm(console); return;
        case 2:
            clearScreen(console);
            moveCursor(console, 12, 35);
            writeText(console, "End", Separator::NewLine);
            throw NormalEnd{};
        case 3: return;
        default: break;
        }
    }
}

void printRegistrationForm(Console& console)
{
    clearScreen(console);
    moveCursor(console, 12, 27);
    writeText(console, "Set up your printer", Separator::NewLine);
    moveCursor(console, 14, 27);
    writeText(console, "Press any key to begin", Separator::NewLine);
    // The wait comes before the paper is set up and the first line goes out, so the user has time
    // to ready the printer.
    waitKey(console);
    console.printer.paperSetUp();
    for (std::string_view line : registrationFormLines()) {
        usePrinter(console);
        writeText(console, line, Separator::NewLine);
    }
}

}  // namespace brelko
