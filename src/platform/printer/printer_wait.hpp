// How a printer port waits for a destination that is not ready: with poll, on the
// destination and the keyboard together, so that the break key and the signals that end a
// run are honoured, and for no longer than the printer's time limit without progress.
#pragma once

#include <chrono>
#include <optional>

#include "console/devices.hpp"

namespace brelko {

constexpr std::chrono::milliseconds kDefaultPrinterLimit{30000};

struct PrinterWaitSettings {
    BreakWatch* keyboard = nullptr;  // null: only the signals end a wait
    std::chrono::milliseconds limit = kDefaultPrinterLimit;
};

// The limit set by BRELKO42_PRINTER_TIMEOUT, a plain decimal number of seconds above 0
// (fractions allowed, at most a day, blanks around it ignored): the default when unset,
// nothing when the value is not one.
std::optional<std::chrono::milliseconds> printerTimeLimit(const char* setting);

enum class WaitEnd {
    Ready,        // the descriptor is ready, or the pause asked for is over
    LimitPassed,  // nothing was taken for the whole limit
};

class DestinationWait {
public:
    explicit DestinationWait(const PrinterWaitSettings& settings);

    // The destination took something: the limit counts again from now.
    void progressed();
    // Waits until fd is ready for `events` (POLLOUT, POLLIN), or with fd -1 for `pause`
    // alone, and never past the limit. Throws BreakRequested for the break key or SIGINT,
    // and TerminationRequested for a signal that ends the run, which is left pending so that
    // no later wait holds the end up, or SIGHUP for a keyboard that has gone away.
    WaitEnd wait(int fd, short events, std::chrono::milliseconds pause = std::chrono::milliseconds::max());

private:
    PrinterWaitSettings settings_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace brelko
