// How a printer device's answers map onto the printer failures: the status word of a
// parallel port, the error of a failed write, and the loop that hands every byte over.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/run_error.hpp"
#include "platform/process/outcome.hpp"

namespace brelko {

// The failure named by a parallel-port status word (LPGETSTATUS), or done when the printer
// is ready. Paper out is named first: a printer out of paper also reports off line.
Outcome<void, RunError> printerStatusFault(int status);

// The failure of a write that ended with this errno.
RunError writeFault(int error);

// Writes one piece of the bytes and returns how many went, or -1 with errno set.
using WriteSome = std::function<ssize_t(const char* data, std::size_t size)>;

// Called when a write found no room (EAGAIN): waits for some, and answers false when the
// destination has taken nothing for the whole time limit.
using WaitForRoom = std::function<bool()>;

// Hands all bytes to writeSome, continuing after partial writes and interruptions and
// waiting for room whenever there is none. Returns the failure when a write fails, "Device
// unavailable" when one takes nothing, and "Device timeout" when the wait gives up.
Outcome<void, RunError> writeAllBytes(std::string_view bytes, const WriteSome& writeSome,
                                      const WaitForRoom& waitForRoom);

}  // namespace brelko
