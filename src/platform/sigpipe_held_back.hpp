// Holds SIGPIPE back on this thread while printer bytes go into a pipe or a socket, so that
// a reader that has gone away ends the write with EPIPE instead of ending the program.
#pragma once

#include <signal.h>

namespace brelko {

class SigpipeHeldBack {
public:
    SigpipeHeldBack();
    ~SigpipeHeldBack();
    SigpipeHeldBack(const SigpipeHeldBack&) = delete;
    SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;

private:
    sigset_t previousMask_;
    bool pendingBefore_ = false;
};

}  // namespace brelko
