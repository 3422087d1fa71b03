// Choosing the printer destination from the setting; see printer_ports.hpp.
#include "platform/printer_ports.hpp"

#include <string>
#include <string_view>

#include "engine/run_error.hpp"
#include "platform/path_printer.hpp"
#include "platform/spooler_printer.hpp"

namespace brelko {

namespace {

constexpr std::string_view kSpoolerPrefix = "lp:";
constexpr const char* kFirstParallelPort = "/dev/lp0";

// With no setting: the spooler's default destination when it has one, the first parallel
// port otherwise. The choice is made on the first printed byte, so that a run that prints
// nothing never loads the spooler's library.
class DefaultPrinter final : public PrinterPort {
public:
    void open() override
    {
        if (chosen_ != nullptr) {
            return;
        }
        auto spooler = std::make_unique<SpoolerPrinter>("");
        if (spooler->tryOpen()) {
            chosen_ = std::move(spooler);
            return;
        }
        auto device = std::make_unique<PathPrinter>(kFirstParallelPort, PathKind::DeviceOnly);
        device->open();
        chosen_ = std::move(device);
    }

    void write(std::string_view bytes) override
    {
        if (chosen_ == nullptr) {
            throw FatalError{RunError::DeviceUnavailable, FailurePlace::PrinterWrite};
        }
        chosen_->write(bytes);
    }

    void close() noexcept override
    {
        if (chosen_ != nullptr) {
            chosen_->close();
        }
    }

private:
    std::unique_ptr<PrinterPort> chosen_;
};

}  // namespace

std::unique_ptr<PrinterPort> makePrinterPort(const char* setting)
{
    if (setting == nullptr) {
        return std::make_unique<DefaultPrinter>();
    }
    const std::string_view value = setting;
    if (value.starts_with(kSpoolerPrefix)) {
        return std::make_unique<SpoolerPrinter>(std::string(value.substr(kSpoolerPrefix.size())));
    }
    return std::make_unique<PathPrinter>(std::string(value), PathKind::DeviceOrFile);
}

}  // namespace brelko
