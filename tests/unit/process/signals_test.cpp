// The signal flag of a run: which of the signals received is taken, and what is taken after.
// The signals are raised in this process, so each row ends with the handlers it had before.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "platform/process/signals.hpp"

namespace brelko {
namespace {

// Every handler of the process as it was, put back when this goes.
class SavedHandlers {
public:
    SavedHandlers()
    {
        for (int signo = 1; signo < NSIG; ++signo)
            saved_[signo].second = ::sigaction(signo, nullptr, &saved_[signo].first) == 0;
    }
    ~SavedHandlers()
    {
        for (int signo = 1; signo < NSIG; ++signo)
            if (saved_[signo].second) ::sigaction(signo, &saved_[signo].first, nullptr);
    }
    SavedHandlers(const SavedHandlers&) = delete;
    SavedHandlers& operator=(const SavedHandlers&) = delete;

private:
    std::pair<struct sigaction, bool> saved_[NSIG]{};
};

std::string nameOf(int signo)
{
    switch (signo) {
    case 0: return "none";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGUSR1: return "SIGUSR1";
    default: return std::to_string(signo);
    }
}

Interruption breakBy() { return {Interruption::Kind::Break, SIGINT}; }
Interruption endBy(int signo) { return {Interruption::Kind::End, signo}; }

std::string describe(const Interruption& interruption)
{
    switch (interruption.kind) {
    case Interruption::Kind::None: return "none";
    case Interruption::Kind::Break: return "a break by " + nameOf(interruption.signal);
    case Interruption::Kind::End: return "an end by " + nameOf(interruption.signal);
    }
    return "?";
}

const char* takingName(SignalTaking taking)
{
    switch (taking) {
    case SignalTaking::TakeAny: return "taking any";
    case SignalTaking::TakeBreak: return "taking a break";
    case SignalTaking::Leave: return "leaving it";
    }
    return "?";
}

std::string raisedNames(const std::vector<int>& raised)
{
    std::string name;
    for (const int signo : raised) name += nameOf(signo) + " ";
    return name;
}

// A termination waiting to be taken is never replaced by a later break, nor by a later
// termination; a termination after a break replaces it. Taking leaves nothing pending.
TEST(RunSignals, ATerminationOutranksTheSignalsAfterIt)
{
    const struct {
        std::vector<int> raised;
        Interruption taken;
    } cases[] = {
        {{}, {}},
        {{SIGINT}, breakBy()},
        {{SIGTERM}, endBy(SIGTERM)},
        {{SIGHUP}, endBy(SIGHUP)},
        {{SIGINT, SIGINT}, breakBy()},
        {{SIGINT, SIGTERM}, endBy(SIGTERM)},
        {{SIGINT, SIGHUP}, endBy(SIGHUP)},
        {{SIGTERM, SIGINT}, endBy(SIGTERM)},
        {{SIGHUP, SIGINT}, endBy(SIGHUP)},
        {{SIGTERM, SIGHUP}, endBy(SIGTERM)},
        {{SIGHUP, SIGTERM}, endBy(SIGHUP)},
        {{SIGUSR1, SIGINT}, endBy(SIGUSR1)},
        {{SIGINT, SIGUSR1}, endBy(SIGUSR1)},
    };
    for (const auto& c : cases) {
        const std::string name = raisedNames(c.raised);
        Interruption seen, taken, after;
        {
            const SavedHandlers saved;
            installRunSignals();
            for (const int signo : c.raised) std::raise(signo);
            seen = pendingInterruption(SignalTaking::Leave);
            taken = pendingInterruption(SignalTaking::TakeAny);
            after = pendingInterruption(SignalTaking::Leave);
        }
        EXPECT_EQ(describe(seen), describe(c.taken)) << name << ": looked at";
        EXPECT_EQ(describe(taken), describe(c.taken)) << name;
        EXPECT_EQ(describe(after), "none") << name << ": taking leaves it empty";
    }
}

// What each way of taking takes, and what it leaves for the next look.
TEST(RunSignals, EachCallSaysWhatItTakes)
{
    const struct {
        std::vector<int> raised;
        SignalTaking taking;
        Interruption met;
        Interruption left;
    } cases[] = {
        {{}, SignalTaking::TakeAny, {}, {}},
        {{SIGINT}, SignalTaking::TakeAny, breakBy(), {}},
        {{SIGTERM}, SignalTaking::TakeAny, endBy(SIGTERM), {}},
        {{SIGINT}, SignalTaking::TakeBreak, breakBy(), {}},
        {{SIGTERM}, SignalTaking::TakeBreak, endBy(SIGTERM), endBy(SIGTERM)},
        {{SIGINT, SIGHUP}, SignalTaking::TakeBreak, endBy(SIGHUP), endBy(SIGHUP)},
        {{SIGINT}, SignalTaking::Leave, breakBy(), breakBy()},
        {{SIGTERM}, SignalTaking::Leave, endBy(SIGTERM), endBy(SIGTERM)},
        {{}, SignalTaking::Leave, {}, {}},
    };
    for (const auto& c : cases) {
        const std::string name = raisedNames(c.raised) + takingName(c.taking);
        Interruption met, left;
        {
            const SavedHandlers saved;
            installRunSignals();
            for (const int signo : c.raised) std::raise(signo);
            met = pendingInterruption(c.taking);
            left = pendingInterruption(SignalTaking::TakeAny);
        }
        EXPECT_EQ(describe(met), describe(c.met)) << name;
        EXPECT_EQ(describe(left), describe(c.left)) << name << ": left pending";
    }
}

// Every signal whose default action ends the process is recorded as the end of the run by that
// signal, the real-time ones from the first to the last included; SIGINT is the break, and the
// signals of a write that cannot be made (SIGPIPE, SIGXFSZ) are ignored, so the write fails.
TEST(RunSignals, EverySignalThatWouldEndTheProcessEndsTheRun)
{
    std::vector<int> ending = {SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM,
                               SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) ending.push_back(signo);
    for (const int signo : ending) {
        Interruption taken;
        {
            const SavedHandlers saved;
            installRunSignals();
            struct sigaction action {};
            ::sigaction(signo, nullptr, &action);
            // Raised with its default action, the signal would end this test.
            if (action.sa_handler != SIG_DFL) std::raise(signo);
            taken = pendingInterruption(SignalTaking::TakeAny);
        }
        EXPECT_EQ(describe(taken), describe(endBy(signo))) << "signal " << signo;
    }
    for (const int signo : {SIGPIPE, SIGXFSZ}) {
        struct sigaction action {};
        {
            const SavedHandlers saved;
            installRunSignals();
            ::sigaction(signo, nullptr, &action);
        }
        EXPECT_EQ(action.sa_handler, SIG_IGN) << "signal " << signo;
    }
}

// A wait inside a statement throws what the signal means; with nothing pending it goes on.
TEST(RunSignals, AWaitThrowsTheBreakOrTheEnd)
{
    const SavedHandlers saved;
    installRunSignals();
    EXPECT_NO_THROW(honourPendingSignal(SignalTaking::TakeAny));
    std::raise(SIGINT);
    EXPECT_THROW(honourPendingSignal(SignalTaking::TakeBreak), BreakRequested);
    std::raise(SIGHUP);
    try {
        honourPendingSignal(SignalTaking::TakeBreak);
        ADD_FAILURE() << "SIGHUP did not end the wait";
    } catch (const TerminationRequested& end) {
        EXPECT_EQ(end.signal, SIGHUP);
    }
    EXPECT_EQ(describe(pendingInterruption(SignalTaking::TakeAny)), describe(endBy(SIGHUP)))
        << "an end stays pending where a break is taken";
}

}  // namespace
}  // namespace brelko
