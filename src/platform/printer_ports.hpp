// Where printed bytes go, chosen from the printer setting (BRELKO42_PRINTER): a device or
// file path, "lp:" or "lp:QUEUE" for the print spooler, or, unset, the spooler's default
// destination when there is one, otherwise the first parallel port.
#pragma once

#include <memory>

#include "console/devices.hpp"

namespace brelko {

// The setting's value, or null when it is unset. Nothing is opened or loaded here; the
// destination is reached when the first byte is printed.
std::unique_ptr<PrinterPort> makePrinterPort(const char* setting);

}  // namespace brelko
