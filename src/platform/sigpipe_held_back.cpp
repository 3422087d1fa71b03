// Blocking SIGPIPE for the length of a write; see sigpipe_held_back.hpp.
#include "platform/sigpipe_held_back.hpp"

#include <pthread.h>

#include <ctime>

namespace brelko {

namespace {

bool sigpipePending()
{
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeHeldBack::SigpipeHeldBack()
{
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    pendingBefore_ = sigpipePending();
    pthread_sigmask(SIG_BLOCK, &sigpipe, &previousMask_);
}

SigpipeHeldBack::~SigpipeHeldBack()
{
    // A SIGPIPE raised by our own write is taken off before the old mask returns; one that
    // was already waiting is left for its owner.
    if (!pendingBefore_ && sigpipePending()) {
        sigset_t sigpipe;
        sigemptyset(&sigpipe);
        sigaddset(&sigpipe, SIGPIPE);
        const timespec noWait{};
        sigtimedwait(&sigpipe, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace brelko
