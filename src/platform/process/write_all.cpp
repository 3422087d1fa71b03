// Whole writes with write(2) alone: nothing here may allocate or lock, as a signal handler
// calls it.
#include "platform/process/write_all.hpp"

#include <unistd.h>

#include <cerrno>

namespace brelko {

bool writeAll(int fd, std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void copyFile(int from, int to) noexcept
{
    if (::lseek(from, 0, SEEK_SET) != 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0 || !writeAll(to, {buffer, static_cast<std::size_t>(count)})) return;
    }
}

}  // namespace brelko
