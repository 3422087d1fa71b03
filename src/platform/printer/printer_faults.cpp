// Printer device answers to printer failures; see printer_faults.hpp.
#include "platform/printer/printer_faults.hpp"

#include <linux/lp.h>

#include <cerrno>

namespace brelko {

// Turns what a printer device answers into a RunError, or into an empty Outcome when nothing is
// wrong. The write loop reaches the device only through the two callbacks it is given, and it
// judges a failed write by the errno that writeSome left.
Outcome<void, RunError> printerStatusFault(int status)
{
    if ((status & LP_POUTPA) != 0) {
        return RunError::OutOfPaper;
    }
    if ((status & LP_PSELECD) == 0) {
        return RunError::DeviceTimeout;
    }
    // The error line is active low: a cleared bit is a fault.
    if ((status & LP_PERRORP) == 0) {
        return RunError::DeviceFault;
    }
    return {};
}

RunError writeFault(int error) { return error == ENOSPC ? RunError::OutOfPaper : RunError::DeviceIOError; }

Outcome<void, RunError> writeAllBytes(std::string_view bytes, const WriteSome& writeSome,
                                      const WaitForRoom& waitForRoom)
{
    while (!bytes.empty()) {
        const ssize_t written = writeSome(bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!waitForRoom()) {
                    return RunError::DeviceTimeout;
                }
                continue;
            }
            return writeFault(errno);
        }
        // A count of zero brings no errno to judge by, and trying again could go round without
        // end.
        if (written == 0) {
            return RunError::DeviceUnavailable;
        }
        // If 4 of 10 bytes went, the next turn offers the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace brelko
