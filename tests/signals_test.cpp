// The signal flag of a run: which of the signals received is taken, and what is taken after.
// The signals are raised in this process, so each row ends with the default handlers back.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/signals.hpp"

namespace brelko {
namespace {

std::string nameOf(int signo)
{
    switch (signo) {
    case 0: return "none";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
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
    };
    for (const auto& c : cases) {
        std::string name;
        for (const int signo : c.raised) name += nameOf(signo) + " ";
        installRunSignals();
        for (const int signo : c.raised) std::raise(signo);
        EXPECT_EQ(terminationPending(), c.taken == SIGTERM || c.taken == SIGHUP) << name;
        const int taken = takePendingSignal();
        const int after = takePendingSignal();
        for (const int signo : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) std::signal(signo, SIG_DFL);
        EXPECT_EQ(nameOf(taken), nameOf(c.taken)) << name;
        EXPECT_EQ(after, 0) << name << ": taking clears it";
        EXPECT_FALSE(terminationPending()) << name << ": taken";
    }
}

}  // namespace
}  // namespace brelko
