// The signals that end or interrupt a run. Handlers only record the signal; the key
// sources turn it into the break key or the run's end at their next wait.
#pragma once

namespace brelko {

void installRunSignals();
// The signal received and not yet taken (SIGINT, SIGTERM, SIGHUP), or 0; taking clears it.
int takePendingSignal();
// True while a terminating signal (SIGTERM, SIGHUP) is waiting to be taken.
bool terminationPending();

}  // namespace brelko
