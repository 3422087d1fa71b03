// With a command-line argument, runs the batch tool. Otherwise picks the platform (a terminal,
// or stream mode for pipes and files), runs the program, and maps the way it ended to the
// exit status.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <unistd.h>

#include "batch/cli/batch_tool.hpp"
#include "platform/printer/printer_ports.hpp"
#include "platform/process/signals.hpp"
#include "platform/process/standard_streams.hpp"
#include "platform/terminal/line_terminal.hpp"
#include "platform/terminal/stream_mode.hpp"
#include "platform/terminal/terminal.hpp"
#include "run/run_program.hpp"

namespace {

int exitStatusOf(const brelko::RunResult& result)
{
    switch (result.outcome) {
    case brelko::RunOutcome::Finished: return 0;
    case brelko::RunOutcome::InputEnded:
        std::fputs("brelko42: input ended before the program finished\n", stderr);
        return 1;
    case brelko::RunOutcome::Terminated: return 128 + result.signal;
    case brelko::RunOutcome::DisplayLost: return 1;
    }
    return 0;
}

std::unique_ptr<brelko::PrinterPort> makePrinter(const brelko::PrinterWaitSettings& printerWait)
{
    return brelko::makePrinterPort(std::getenv("BRELKO42_PRINTER"), printerWait);
}

brelko::RunResult runInStreamMode(const brelko::PrinterWaitSettings& printerWait)
{
    brelko::StreamKeySource keys(STDIN_FILENO);
    brelko::StreamDisplay display(stdout);
    const auto printer = makePrinter(printerWait);
    brelko::Program program(keys, display, *printer);
    brelko::RunResult result = brelko::runProgram(program);
    if (!display.written() && result.outcome != brelko::RunOutcome::Terminated) {
        // What the transcript could not say, the fatal report above all, is said here.
        std::string line = "brelko42: cannot write the transcript: ";
        line += display.written().failure().reason;
        if (!result.report.empty()) line += "; the run ended with: " + result.report;
        std::fprintf(stderr, "%s\n", line.c_str());
        result.outcome = brelko::RunOutcome::DisplayLost;
    }
    return result;
}

// A terminal that cannot move its cursor gets stream mode, written for a person to read.
brelko::RunResult runOnLineTerminal(const brelko::PrinterWaitSettings& printerWait)
{
    std::fputs("brelko42: this terminal cannot move its cursor (TERM); the program runs line by line\n", stderr);
    brelko::LineTerminal terminal(STDIN_FILENO, stdout);
    const auto printer = makePrinter(printerWait);
    brelko::Program program(terminal, terminal, *printer);
    return brelko::runProgram(program);
}

// While the printer waits for its destination it watches the terminal for the break key.
brelko::RunResult runInTerminal(brelko::PrinterWaitSettings printerWait)
{
    brelko::Terminal terminal;
    printerWait.keyboard = &terminal.breakWatch();
    const auto printer = makePrinter(printerWait);
    brelko::Program program(terminal, terminal, *printer);
    brelko::RunResult result = brelko::runProgram(program);
    terminal.restore();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    brelko::openClosedStandardStreams();
    if (argc > 1) return brelko::runBatchTool(argc, argv);
    brelko::installRunSignals();
    const brelko::PrinterWaitSettings printerWait =
        brelko::printerWaitSettings(std::getenv("BRELKO42_PRINTER_TIMEOUT"));
    brelko::RunResult result;
    try {
        const bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
        if (!terminal)
            result = runInStreamMode(printerWait);
        else if (brelko::terminalCannotAddressCursor(std::getenv("TERM")))
            result = runOnLineTerminal(printerWait);
        else
            result = runInTerminal(printerWait);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    // A signal that ends the process (SIGTERM, SIGHUP, SIGQUIT, ...) and came while the run
    // worked without waiting (a hard copy on its way to the printer) still ends it by that signal.
    if (result.outcome == brelko::RunOutcome::Finished) {
        const brelko::Interruption left = brelko::pendingInterruption(brelko::SignalTaking::Leave);
        if (left.kind == brelko::Interruption::Kind::End)
            result = brelko::RunResult{brelko::RunOutcome::Terminated, left.signal};
    }
    const int status = exitStatusOf(result);
    if (result.outcome == brelko::RunOutcome::Terminated) {
        std::signal(result.signal, SIG_DFL);
        std::raise(result.signal);
    }
    return status;
}
