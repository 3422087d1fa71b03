// Choosing the printer destination from the setting; see printer_ports.hpp.
#include "platform/printer/printer_ports.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/run_error.hpp"
#include "platform/printer/path_printer.hpp"
#include "platform/printer/spooler_printer.hpp"

namespace brelko {

namespace {

constexpr std::string_view kSpoolerPrefix = "lp:";
constexpr const char* kFirstParallelPort = "/dev/lp0";

// With no setting: the spooler's default destination when it has one, the first parallel
// port otherwise. The choice is made on the first printed byte, so that a run that prints
// nothing never loads the spooler's library.
class DefaultPrinter final : public PrinterPort {
public:
    explicit DefaultPrinter(const PrinterWaitSettings& wait) : wait_(wait) {}

    void open() override
    {
        if (chosen_ != nullptr) {
            return;
        }
        auto spooler = std::make_unique<SpoolerPrinter>("", wait_);
        if (spooler->tryOpen()) {
            chosen_ = std::move(spooler);
            return;
        }
        auto device = std::make_unique<PathPrinter>(kFirstParallelPort, PathKind::DeviceOnly, wait_);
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
    PrinterWaitSettings wait_;
    std::unique_ptr<PrinterPort> chosen_;
};

}  // namespace

PrinterWaitSettings printerWaitSettings(const char* timeoutSetting)
{
    PrinterWaitSettings settings;
    if (const auto limit = printerTimeLimit(timeoutSetting)) {
        settings.limit = *limit;
    } else {
        std::fprintf(stderr,
                     "brelko42: BRELKO42_PRINTER_TIMEOUT=%s is not a number of seconds above 0 and up to 86400;"
                     " the printer is given %lld s\n",
                     timeoutSetting, static_cast<long long>(kDefaultPrinterLimit.count() / 1000));
    }
    return settings;
}

std::unique_ptr<PrinterPort> makePrinterPort(const char* setting, const PrinterWaitSettings& wait)
{
    if (setting == nullptr) {
        return std::make_unique<DefaultPrinter>(wait);
    }
    const std::string_view value = setting;
    if (value.starts_with(kSpoolerPrefix)) {
        return std::make_unique<SpoolerPrinter>(std::string(value.substr(kSpoolerPrefix.size())), wait);
    }
    return std::make_unique<PathPrinter>(std::string(value), PathKind::DeviceOrFile, wait);
}

}  // namespace brelko
