// The program from its title to its end. Every way a run can end arrives here as an
// exception unwinding from the dialogue, so the report, the printer's close and the
// display's last screen happen in one place.
#include "run/run_program.hpp"
#include "console/fatal_report.hpp"
#include "console/output_statement.hpp"
#include "driver/material_entry.hpp"
#include "driver/program.hpp"
#include "engine/column_formula.hpp"
#include "single/column_run.hpp"
#include "table/table_run.hpp"
#include "title/title_screen.hpp"

namespace brelko {

namespace {

void runDialogues(Program& program)
{
    drawTitleScreen(program.console);
    enterMaterial(program);
    program.Cc = computeCc(program.material.E, program.material.Fy);
    chooseRunKind(program);
    clearScreen(program.console);
    if (program.answer == "C" || program.answer == "c") {
        enterColumn(program);
        solveColumn(program);
        reviewMenu(program);
    } else {
        runTable(program);
    }
}

}  // namespace

RunResult runProgram(Program& program)
{
    Console& console = program.console;
    RunResult result;
    try {
        try {
            runDialogues(program);
        } catch (const FatalError& failure) {
            result.report = reportLine(failure);
            reportFatalError(console, failure);
        } catch (const BreakRequested&) {
            reportBreak(console);
        }
    } catch (const NormalEnd&) {
    } catch (const InputEnded&) {
        result.outcome = RunOutcome::InputEnded;
    } catch (const DisplayLost&) {
        result.outcome = RunOutcome::DisplayLost;
    } catch (const TerminationRequested& termination) {
        result.outcome = RunOutcome::Terminated;
        result.signal = termination.signal;
    }
    console.printer.close();
    console.display.ending(console.screen);
    return result;
}

}  // namespace brelko
