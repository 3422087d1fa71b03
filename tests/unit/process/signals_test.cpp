// The signal flag of a run: which of the signals received is taken, and what is taken after.
// The signals are raised in this process, so each row ends with the handlers it had before.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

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

// A termination waiting to be taken is never replaced by a later break, nor by a later
// termination.
TEST(RunSignals, ATerminationOutranksTheSignalsAfterIt)
{
    const struct {
        std::vector<int> raised;
        int taken;
    } cases[] = {
        {{}, 0},
        {{SIGINT}, SIGINT},
        {{SIGTERM}, SIGTERM},
        {{SIGHUP}, SIGHUP},
        {{SIGINT, SIGINT}, SIGINT},
        {{SIGINT, SIGTERM}, SIGTERM},
        {{SIGINT, SIGHUP}, SIGHUP},
        {{SIGTERM, SIGINT}, SIGTERM},
        {{SIGHUP, SIGINT}, SIGHUP},
        {{SIGTERM, SIGHUP}, SIGTERM},
        {{SIGHUP, SIGTERM}, SIGHUP},
        {{SIGUSR1, SIGINT}, SIGUSR1},
        {{SIGINT, SIGUSR1}, SIGUSR1},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const int signo : c.raised) name += nameOf(signo) + " ";
        bool pending = false;
        int taken = 0, after = 0;
        {
            const SavedHandlers saved;
            installRunSignals();
            for (const int signo : c.raised) std::raise(signo);
            pending = terminationPending();
            taken = takePendingSignal();
            after = takePendingSignal();
        }
        EXPECT_EQ(pending, c.taken != 0 && c.taken != SIGINT) << name;
        EXPECT_EQ(nameOf(taken), nameOf(c.taken)) << name;
        EXPECT_EQ(after, 0) << name << ": taking clears it";
        EXPECT_FALSE(terminationPending()) << name << ": taken";
    }
}

}  // namespace
}  // namespace brelko
