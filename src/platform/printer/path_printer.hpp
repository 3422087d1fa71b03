// A printer named by a path: a character device (a parallel port, a serial line), or any
// other file, which is appended to and never truncated so that nothing printed earlier is lost.
// Nothing blocks: the open and the writes do not wait inside the system, and a destination
// that is not ready is waited for as printer_wait.hpp says.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "engine/run_error.hpp"
#include "platform/printer/printer_wait.hpp"
#include "platform/process/outcome.hpp"

namespace brelko {

enum class PathKind {
    DeviceOrFile,  // a character device, or a file created when missing
    DeviceOnly,    // a character device; anything else is unavailable
};

class PathPrinter final : public PrinterPort {
public:
    PathPrinter(std::string path, PathKind kind, const PrinterWaitSettings& wait = {});
    ~PathPrinter() override;
    PathPrinter(const PathPrinter&) = delete;
    PathPrinter& operator=(const PathPrinter&) = delete;

    void open() override;
    void write(std::string_view bytes) override;
    void close() noexcept override;

private:
    void openDescriptor(bool fifo);
    void enterRawMode();
    Outcome<void, RunError> deviceStatusFault();

    std::string path_;
    PathKind kind_;
    PrinterWaitSettings wait_;
    int fd_ = -1;
    bool isDevice_ = false;
    bool deviceHasStatus_ = true;
    std::optional<termios> savedTerminal_;
};

}  // namespace brelko
