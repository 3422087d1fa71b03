// Collecting the printed bytes and handing them to the spooler; see spooler_printer.hpp.
#include "platform/spooler_printer.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/run_error.hpp"
#include "platform/cups_client.hpp"

namespace brelko {

namespace {

constexpr std::size_t kLongestQueueName = 127;
constexpr const char* kJobTitle = "brelko42";

// The byte is taken unsigned, because 0xC3 held in a signed char would be -61 and fail the first
// test. Bytes from 0x80 up therefore pass, UTF-8 names included.
bool allowedInQueueName(unsigned char byte)
{
    constexpr std::string_view kRefused = "/\\?'\"#";
    return byte > ' ' && byte != 0x7F
        && kRefused.find(static_cast<char>(byte)) == std::string_view::npos;
}

}  // namespace

bool isValidQueueName(std::string_view name)
{
    return !name.empty() && name.size() <= kLongestQueueName
        && std::all_of(name.begin(), name.end(),
                       [](char c) { return allowedInQueueName(static_cast<unsigned char>(c)); });
}

SpoolerPrinter::SpoolerPrinter(std::string queue) : queue_(std::move(queue)) {}

SpoolerPrinter::~SpoolerPrinter()
{
    close();
}

// The members are set only once both the client and the destination are found, so a failed attempt
// leaves the printer closed and can be repeated. An empty queue_ skips the name check and reaches
// findDestination as it is.
bool SpoolerPrinter::tryOpen()
{
    if (client_ != nullptr) {
        return true;
    }
    if (!queue_.empty() && !isValidQueueName(queue_)) {
        return false;
    }
    auto client = CupsClient::load();
    if (client == nullptr) {
        return false;
    }
    auto destination = client->findDestination(queue_);
    if (!destination) {
        return false;
    }
    destination_ = std::move(*destination);
    client_ = std::move(client);
    return true;
}

void SpoolerPrinter::open()
{
    if (!tryOpen()) {
        throw FatalError{RunError::DeviceUnavailable, FailurePlace::PrinterOpen};
    }
}

void SpoolerPrinter::write(std::string_view bytes)
{
    if (client_ == nullptr) {
        throw FatalError{RunError::DeviceUnavailable, FailurePlace::PrinterWrite};
    }
    // Bytes only gather here; close hands them over as one job.
    job_.append(bytes);
}

void SpoolerPrinter::close() noexcept
{
    if (client_ == nullptr) {
        return;
    }
    if (!job_.empty()) {
        // An exception leaving this noexcept method would end the program, so it becomes a message
        // on standard error, as a refusal does.
        try {
            if (const auto refusal = client_->submitJob(destination_, kJobTitle, job_)) {
                std::fprintf(stderr, "brelko42: the print job for %s was not accepted: %s\n",
                             destination_.c_str(), refusal->c_str());
            }
        } catch (...) {
            std::fprintf(stderr, "brelko42: the print job for %s could not be submitted\n",
                         destination_.c_str());
        }
    }
    // Reached after a refusal too, so the bytes are not kept. With client_ null, a second close,
    // such as the destructor's, returns at once.
    job_.clear();
    client_.reset();
}

}  // namespace brelko
