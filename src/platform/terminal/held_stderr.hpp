// Standard error while the terminal shows the program's screen. What is written there (a
// spooler's refusal at the end of the run, a library's warning) is kept in an unnamed file and
// written out on the real standard error once the terminal is back, so that no message lands
// inside the program's screen and is wiped with it.
#pragma once

#include <cstdio>

namespace brelko {

class HeldStandardError {
public:
    // Starts holding; holds nothing when no file can be made.
    HeldStandardError();
    ~HeldStandardError();
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    // Puts standard error back and writes out what was held; safe to call more than once.
    void release() noexcept;
    // The file holding the messages, and the real standard error, or -1 when not holding.
    int heldDescriptor() const;
    int savedDescriptor() const { return saved_; }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace brelko
