// Where printed bytes go, chosen from the printer setting (BRELKO42_PRINTER): a device or
// file path, "lp:" or "lp:QUEUE" for the print spooler, or, unset, the spooler's default
// destination when there is one, otherwise the first parallel port.
#pragma once

#include <memory>

#include "console/devices.hpp"
#include "platform/printer/printer_wait.hpp"

namespace brelko {

// The waits of the printer with the time limit that BRELKO42_PRINTER_TIMEOUT (the
// setting's value, or null) gives; a value that is no limit is said on standard error and
// the default is used.
PrinterWaitSettings printerWaitSettings(const char* timeoutSetting);

// `setting`: the value of BRELKO42_PRINTER, or null when it is unset. Nothing is opened or
// loaded here; the destination is reached when the first byte is printed. A destination that
// is not ready is waited for as `wait` says.
std::unique_ptr<PrinterPort> makePrinterPort(const char* setting, const PrinterWaitSettings& wait = {});

}  // namespace brelko
