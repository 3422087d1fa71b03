// The signals that end or interrupt a run. Handlers only record the signal; the key
// sources turn it into the break key or the run's end at their next wait. A crash (a fault
// in the program) cannot wait: it puts the terminal back from what was made ready for it.
#pragma once

#include <cstddef>
#include <string_view>
#include <termios.h>

namespace brelko {

inline constexpr std::size_t kCrashResetLimit = 512;

void installRunSignals();
// The signal received and not yet taken (SIGINT, or one that ends the process such as
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM), or 0; taking clears it. The first signal that
// ends the process is kept over any that come after it.
int takePendingSignal();
// The signal received and not yet taken, or 0; it stays pending.
int peekPendingSignal();
// The word the handlers set, for a library wait that gives up when an int it is handed
// turns non-zero (the spooler's connect): any signal of a run cancels it.
int* pendingSignalWord();
// True while a signal that ends the process is waiting to be taken.
bool terminationPending();
// What a crash gives back to the terminal: its modes, the bytes that leave the screen as it
// was (at most kCrashResetLimit), and standard error with the messages held meanwhile in the
// file `heldError` (-1: none). Forgotten once the terminal is restored.
void prepareCrashRestore(const struct termios& modes, std::string_view reset, int heldError, int savedError);
void forgetCrashRestore();

}  // namespace brelko
