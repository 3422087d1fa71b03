// The signals that end or interrupt a run. Handlers only record the signal; each wait turns
// it into a break or the run's end through pendingInterruption, saying whether it takes it. A
// crash (a fault in the program) cannot wait: it puts the terminal back from what was made
// ready for it.
#pragma once

#include <cstddef>
#include <string_view>
#include <termios.h>

namespace brelko {

inline constexpr std::size_t kCrashResetLimit = 512;

void installRunSignals();

// The signal received and not yet taken, as a wait meets it: a break (SIGINT), the end of the
// run (a signal that ends the process: SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, ...), or
// none. A signal that ends the process, once recorded, is kept over every signal after it.
struct Interruption {
    enum class Kind { None, Break, End };
    Kind kind = Kind::None;
    int signal = 0;  // SIGINT for a break, the ending signal for an end, 0 for none

    bool operator==(const Interruption&) const = default;
};

// What the call does with the signal it finds.
enum class SignalTaking {
    TakeAny,    // takes it, whatever it is: the caller ends the wait by it
    TakeBreak,  // takes a break, leaves an end pending for the waits after it and the run's end
    Leave,      // takes nothing
};

// The one place a pending signal becomes a break or an end. Taking is one atomic exchange, so
// a signal that comes meanwhile is never lost.
Interruption pendingInterruption(SignalTaking taking);
// For a wait inside a statement: throws BreakRequested for a break and TerminationRequested
// for an end, taking the signal as `taking` says; returns when none is pending.
void honourPendingSignal(SignalTaking taking);

// The word the handlers set, for a library wait that gives up when an int it is handed
// turns non-zero (the spooler's connect): any signal of a run cancels it.
int* pendingSignalWord();
// True once after each SIGCONT: the process was stopped (SIGSTOP and SIGTSTP alike) and
// continued, and whoever had the terminal meanwhile may have left its own modes on it.
bool takeContinued();
// What a crash gives back to the terminal: its modes, the bytes that leave the screen as it
// was (at most kCrashResetLimit), and standard error with the messages held meanwhile in the
// file `heldError` (-1: none). Forgotten once the terminal is restored.
void prepareCrashRestore(const struct termios& modes, std::string_view reset, int heldError, int savedError);
void forgetCrashRestore();

}  // namespace brelko
