// Collecting the printed bytes and handing them to the spooler; see spooler_printer.hpp.
#include "platform/printer/spooler_printer.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/console.hpp"
#include "engine/run_error.hpp"
#include "platform/printer/cups_client.hpp"
#include "platform/printer/kept_jobs.hpp"
#include "platform/process/signals.hpp"

namespace brelko {

namespace {

// Gathers printed bytes in memory and hands them to the spooler as one job at close. A client that
// is set is the mark of an open printer: writing without one throws, and closing without one does
// nothing. Trouble while opening becomes a Failure or ends the run by an exception, whereas
// trouble at close is only reported, since close cannot throw and also runs from the destructor.
constexpr std::size_t kLongestQueueName = 127;
constexpr const char* kJobTitle = "brelko42";
constexpr std::chrono::milliseconds kConnectLimit{5000};
constexpr std::chrono::milliseconds kReplyLimit{10000};

// Takes the shorter limit each time: a printer limit of 7 s leaves 5 s to connect and cuts the
// reply to 7 s.
SpoolerBounds boundsOf(const PrinterWaitSettings& wait)
{
    return {std::min(kConnectLimit, wait.limit), std::min(kReplyLimit, wait.limit), wait.keyboard};
}

// A wait for the spooler cut short ends the run as any other wait would.
void endAsTheWaitSays(const SpoolerTrouble& trouble)
{
    switch (trouble.kind) {
    case SpoolerTrouble::Kind::Silent: throw FatalError{RunError::DeviceTimeout, FailurePlace::PrinterOpen};
    case SpoolerTrouble::Kind::Signal: throw TerminationRequested{trouble.signal};
    case SpoolerTrouble::Kind::BreakKey:
        // The SIGINT that cut the exchange short, if it was one, is taken with it.
        pendingInterruption(SignalTaking::TakeBreak);
        throw BreakRequested{};
    // Any other trouble is no cut-short wait, so the caller goes on to answer with a Failure.
    default: return;
    }
}

// Says on standard error that the job was not taken, and where its bytes are kept.
void reportJobKept(const std::string& destination, const SpoolerTrouble& trouble, std::string_view job)
{
    const Outcome<std::string> kept = keepJob(keptJobFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")), job);
    if (kept) {
        std::fprintf(stderr, "brelko42: the print job for %s was not accepted: %s; its %zu bytes are kept in %s\n",
                     destination.c_str(), trouble.reason.c_str(), job.size(), kept.value().c_str());
    } else {
        std::fprintf(stderr, "brelko42: the print job for %s was not accepted: %s; it could not be kept either: %s\n",
                     destination.c_str(), trouble.reason.c_str(), kept.failure().reason.c_str());
    }
}

bool allowedInQueueName(unsigned char byte)
{
    constexpr std::string_view kRefused = "/\\?'\"#";
    return byte > ' ' && byte != 0x7F && kRefused.find(static_cast<char>(byte)) == std::string_view::npos;
}

}  // namespace

bool isValidQueueName(std::string_view name)
{
    return !name.empty() && name.size() <= kLongestQueueName && std::all_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and would
        // be refused as if below the blank.
        return allowedInQueueName(static_cast<unsigned char>(c));
    });
}

SpoolerPrinter::SpoolerPrinter(std::string queue, const PrinterWaitSettings& wait)
    : queue_(std::move(queue)), wait_(wait)
{
}

SpoolerPrinter::~SpoolerPrinter() { close(); }

Outcome<void> SpoolerPrinter::tryOpen()
{
    if (client_ != nullptr) {
        return {};
    }
    // The empty name asks for the default destination, so it must skip a check that would refuse
    // it.
    if (!queue_.empty() && !isValidQueueName(queue_)) {
        return Failure{"no print queue can have this name"};
    }
    auto client = CupsClient::load(boundsOf(wait_));
    if (client == nullptr) {
        return Failure{"the print spooler's client library is not installed"};
    }
    Outcome<std::string, SpoolerTrouble> destination = client->findDestination(queue_);
    if (!destination) {
        endAsTheWaitSays(destination.failure());
        return Failure{destination.failure().reason};
    }
    // Members are set only after the lookup succeeded, so a failed try leaves the printer closed
    // and can be repeated.
    destination_ = std::move(destination.value());
    client_ = std::move(client);
    return {};
}

void SpoolerPrinter::open()
{
    // The reason in the Failure is dropped here; a silent spooler, a signal or the break key has
    // already thrown from inside tryOpen.
    if (!tryOpen()) {
        throw FatalError{RunError::DeviceUnavailable, FailurePlace::PrinterOpen};
    }
}

void SpoolerPrinter::write(std::string_view bytes)
{
    if (client_ == nullptr) {
        throw FatalError{RunError::DeviceUnavailable, FailurePlace::PrinterWrite};
    }
    job_.append(bytes);
}

void SpoolerPrinter::close() noexcept
{
    if (client_ == nullptr) {
        return;
    }
    if (!job_.empty()) {
        try {
            if (const Outcome<void, SpoolerTrouble> submitted = client_->submitJob(destination_, kJobTitle, job_);
                !submitted) {
                reportJobKept(destination_, submitted.failure(), job_);
            }
        } catch (...) {
            std::fprintf(stderr, "brelko42: the print job for %s could not be submitted\n", destination_.c_str());
        }
    }
    // With both emptied, the destructor's close after an explicit one submits nothing twice, and a
    // later open starts a new job.
    job_.clear();
    client_.reset();
}

}  // namespace brelko
