// Fatal report: the statement in progress is abandoned, the report goes below the last
// output, and the closing prompt is skipped when keys or screen are redirected.
#include "console/fatal_report.hpp"

#include <chrono>
#include <cstdio>

#include "console/output_statement.hpp"

namespace brelko {

namespace {

constexpr std::chrono::milliseconds kPauseBeforeEmptying{150};

std::string hex4(unsigned value)
{
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFFu);
    return digits;
}

void closingPrompt(Console& console)
{
    if (!console.keys.interactive() || !console.display.interactive()) return;
    console.screen.newLine();
    writeOnScreen(console, "Hit any key to return to system");
    console.display.show(console.screen);
    console.keys.pause(kPauseBeforeEmptying);
    console.keys.discardTypedKeys();
    console.keys.readKey(KeyWait::Single);
    console.screen.newLine();
}

}  // namespace

std::string reportLine(const FatalError& failure)
{
    std::string line(messageOf(failure.error));
    line += " in ";
    line += "module ";
    line += "BRELKO42";
    line += " at address ";
    line += hex4(kFailureSegment) + ":" + hex4(static_cast<unsigned>(failure.place));
    return line;
}

void reportFatalError(Console& console, const FatalError& failure)
{
    endStatement(console);
    console.screen.newLine();
    writeOnScreen(console, reportLine(failure));
    console.screen.newLine();
    closingPrompt(console);
}

void reportBreak(Console& console)
{
    endStatement(console);
    console.keys.discardTypedKeys();
    writeOnScreen(console, "*Break*");
    closingPrompt(console);
}

}  // namespace brelko
