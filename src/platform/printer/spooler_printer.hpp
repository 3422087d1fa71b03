// A printer that is a job on the print spooler: every byte printed in one run is kept and
// the whole is submitted as one job, titled "brelko42", when the printer is closed. A job the
// spooler does not take is kept in a file (kept_jobs.hpp) and standard error says where.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "platform/printer/printer_wait.hpp"
#include "platform/process/outcome.hpp"

namespace brelko {

class CupsClient;

// True when the spooler could hold a queue of this name: 1 to 127 bytes, none of them a
// control character, a blank, DEL, or one of / \ ? ' " #.
bool isValidQueueName(std::string_view name);

class SpoolerPrinter final : public PrinterPort {
public:
    // An empty queue is the spooler's default destination. The spooler is given the
    // connect and reply limits of cups_client.hpp, or the printer's limit when shorter.
    explicit SpoolerPrinter(std::string queue, const PrinterWaitSettings& wait = {});
    ~SpoolerPrinter() override;
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    // open() that answers why not, instead of failing, when the queue is not valid, the
    // spooler's library is missing, no spooler answers or it has no such destination. A
    // spooler that takes the connection and then says nothing is "Device timeout"; a signal
    // or the break key while it is waited for ends the wait as in every other wait.
    Outcome<void> tryOpen();
    void open() override;
    void write(std::string_view bytes) override;
    // Submits the job. A job the spooler refuses is reported on standard error.
    void close() noexcept override;

private:
    std::string queue_;
    PrinterWaitSettings wait_;
    std::unique_ptr<CupsClient> client_;
    std::string destination_;
    std::string job_;
};

}  // namespace brelko
