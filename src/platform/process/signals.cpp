// A signal handler can do nothing but set a flag, so the flag is the one process-wide
// value of the program; it lives here and nowhere else, with the one thing a crash may still
// do: give the terminal back its modes and its screen, from what was made ready beforehand.
#include "platform/process/signals.hpp"

#include "platform/process/write_all.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "console/console.hpp"

namespace brelko {

namespace {

// Read and written through std::atomic_ref alone, but for the spooler's library, which is
// handed its address and only reads it.
alignas(std::atomic_ref<int>::required_alignment) int pendingSignal = 0;
static_assert(std::atomic_ref<int>::is_always_lock_free, "a signal handler may only use a lock-free atomic");

std::atomic_ref<int> pendingFlag() { return std::atomic_ref<int>(pendingSignal); }

// Set when the process is continued after a stop: the terminal may hold the shell's modes.
volatile std::sig_atomic_t continuedFlag = 0;

// Signals whose default action ends the process, taken at the next wait as SIGTERM is.
constexpr int kEndingSignals[] = {SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
// Signals of a fault in the program itself: nothing can go on after them.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

struct CrashRestore {
    struct termios modes;
    char reset[kCrashResetLimit];
    std::size_t resetLength;
    int heldError;   // the file holding standard error meanwhile, or -1
    int savedError;  // the real standard error
};
CrashRestore crashRestore{};
volatile std::sig_atomic_t crashRestoreReady = 0;

bool ending(int signo) { return signo != 0 && signo != SIGINT; }

// The first ending signal stays: no later one replaces it, SIGINT least of all.
void recordSignal(int signo)
{
    std::atomic_ref<int> flag = pendingFlag();
    int seen = flag.load();
    while (!ending(seen) && !flag.compare_exchange_weak(seen, signo)) {
    }
}

Interruption interruptionOf(int signo)
{
    if (signo == 0) return {};
    return {signo == SIGINT ? Interruption::Kind::Break : Interruption::Kind::End, signo};
}

void recordContinue(int) { continuedFlag = 1; }

// Async-signal-safe only: the modes, one write, and the signal again with its default action.
void restoreAfterCrash(int signo)
{
    if (crashRestoreReady != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &crashRestore.modes);
        writeAll(STDOUT_FILENO, {crashRestore.reset, crashRestore.resetLength});
        if (crashRestore.heldError >= 0 && ::dup2(crashRestore.savedError, STDERR_FILENO) >= 0)
            copyFile(crashRestore.heldError, STDERR_FILENO);
    }
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

void handle(int signo, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read returns, so the wait sees the signal
    sigaction(signo, &action, nullptr);
}

}  // namespace

void installRunSignals()
{
    handle(SIGINT, recordSignal);
    for (const int signo : kEndingSignals) handle(signo, recordSignal);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) handle(signo, recordSignal);
    for (const int signo : kCrashSignals) handle(signo, restoreAfterCrash);
    // A continue is no interruption: the calls it lands in go on as before.
    struct sigaction continueAction {};
    continueAction.sa_handler = recordContinue;
    sigemptyset(&continueAction.sa_mask);
    continueAction.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &continueAction, nullptr);
    // A printer that is gone or a file past its size limit is a printer failure, reported as such.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

Interruption pendingInterruption(SignalTaking taking)
{
    std::atomic_ref<int> flag = pendingFlag();
    switch (taking) {
    case SignalTaking::TakeAny: return interruptionOf(flag.exchange(0));
    case SignalTaking::TakeBreak: {
        int seen = SIGINT;
        if (flag.compare_exchange_strong(seen, 0)) return interruptionOf(SIGINT);
        return interruptionOf(seen);
    }
    case SignalTaking::Leave: break;
    }
    return interruptionOf(flag.load());
}

void honourPendingSignal(SignalTaking taking)
{
    const Interruption interruption = pendingInterruption(taking);
    if (interruption.kind == Interruption::Kind::Break) throw BreakRequested{};
    if (interruption.kind == Interruption::Kind::End) throw TerminationRequested{interruption.signal};
}

int* pendingSignalWord()
{
    // The library reads it afresh on each turn of its wait, after a system call.
    return &pendingSignal;
}

bool takeContinued()
{
    const bool continued = continuedFlag != 0;
    continuedFlag = 0;
    return continued;
}

void prepareCrashRestore(const struct termios& modes, std::string_view reset, int heldError, int savedError)
{
    crashRestoreReady = 0;
    crashRestore.modes = modes;
    crashRestore.heldError = heldError;
    crashRestore.savedError = savedError;
    crashRestore.resetLength = std::min(reset.size(), sizeof crashRestore.reset);
    std::copy_n(reset.data(), crashRestore.resetLength, crashRestore.reset);
    crashRestoreReady = 1;
}

void forgetCrashRestore() { crashRestoreReady = 0; }

}  // namespace brelko
