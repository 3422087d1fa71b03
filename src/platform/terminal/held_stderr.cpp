// Holding standard error in an unnamed file; see held_stderr.hpp.
#include "platform/terminal/held_stderr.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/process/write_all.hpp"

namespace brelko {

HeldStandardError::HeldStandardError()
{
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (file_ == nullptr) return;
    // The copy takes descriptor 3 or above, so it cannot fill a standard descriptor that happens
    // to be closed, and close-on-exec keeps it out of programs started by exec.
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
}

HeldStandardError::~HeldStandardError() { release(); }

int HeldStandardError::heldDescriptor() const { return file_ != nullptr ? ::fileno(file_) : -1; }

void HeldStandardError::release() noexcept
{
    if (file_ == nullptr) return;
    // Flushed while descriptor 2 still names the file, so buffered text joins the held messages;
    // after the dup2, copyFile writes to the real standard error.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    copyFile(::fileno(file_), STDERR_FILENO);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace brelko
