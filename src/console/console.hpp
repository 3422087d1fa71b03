// The console services' state for one run: the screen model, the printer channel, the
// output statement in progress, and the platform's key source and display.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "console/devices.hpp"
#include "console/picture.hpp"
#include "console/printer_channel.hpp"
#include "console/screen_model.hpp"

namespace brelko {

// The target and picture mask of the statement being written; both are dropped at its end.
struct StatementState {
    bool toPrinter = false;
    const PictureMask* picture = nullptr;  // one of Console::pictures
    PictureCursor pictureCursor;
};

struct Console {
    Console(KeySource& keySource, Display& screenDisplay, PrinterPort& printerPort)
        : screen(&screenDisplay), printer(printerPort), keys(keySource), display(screenDisplay)
    {
    }

    ScreenModel screen;
    PrinterChannel printer;
    StatementState statement;
    // Every mask used so far, parsed once: a table writes the same few masks on each row.
    std::map<std::string, PictureMask, std::less<>> pictures;
    KeySource& keys;
    Display& display;
};

// The ways a run ends other than a failure from the table of run errors.
struct NormalEnd {};
struct BreakRequested {};
struct TerminationRequested {
    int signal;
};

}  // namespace brelko
