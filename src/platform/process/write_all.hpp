// Writing a whole buffer to a descriptor that blocks, through partial writes and interruptions.
// Async-signal-safe, so that the crash restore uses it too.
#pragma once

#include <string_view>

namespace brelko {

// True when every byte was written; false at the first write that fails or takes nothing
// (errno says why when it failed).
bool writeAll(int fd, std::string_view bytes) noexcept;

// Writes out the whole file `from`, from its start, on `to`.
void copyFile(int from, int to) noexcept;

}  // namespace brelko
