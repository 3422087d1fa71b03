// A signal handler can do nothing but set a flag, so the flag is the one process-wide
// value of the program; it lives here and nowhere else.
#include "platform/signals.hpp"

#include <csignal>

namespace brelko {

namespace {

volatile std::sig_atomic_t pendingSignal = 0;

void recordSignal(int signo)
{
    if (pendingSignal == SIGTERM || pendingSignal == SIGHUP) return;
    pendingSignal = signo;
}

}  // namespace

void installRunSignals()
{
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read returns, so the wait sees the signal
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A printer that is gone or a file past its size limit is a printer failure, reported as such.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int takePendingSignal()
{
    const int signo = pendingSignal;
    pendingSignal = 0;
    return signo;
}

bool terminationPending() { return pendingSignal == SIGTERM || pendingSignal == SIGHUP; }

}  // namespace brelko
