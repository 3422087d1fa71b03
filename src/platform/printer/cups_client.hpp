// The print spooler's client library, loaded at run time when a spooler destination is first
// used (linking it would slow every start), and the two requests made of it: find a
// destination, and submit one job. Every request has its own connection, and no exchange
// waits without bound: the connection must be made within `connect`, each answer must come
// within `reply`, and a signal or the break key ends the wait at once.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer/printer_wait.hpp"
#include "platform/process/outcome.hpp"

namespace brelko {

struct SpoolerBounds {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds reply{10000};
    BreakWatch* keyboard = nullptr;  // watched for the break key while the spooler is waited for
};

// Why an exchange with the spooler came to nothing, in words for the user, and what kind of
// trouble it was, which decides what the printer does next.
struct SpoolerTrouble {
    enum class Kind {
        Unreachable,        // no spooler could be connected to
        NoSuchDestination,  // it knows no such queue, or has no default
        Silent,             // it took the connection and then did not answer in time
        Signal,             // a signal came while it was waited for
        BreakKey,           // the break key was pressed while it was waited for
        Refused,            // it answered no
    };
    Kind kind;
    std::string reason;
    int signal = 0;  // for Signal
};

class CupsClient {
public:
    // Null when the library is not installed or lacks a function this program needs.
    static std::unique_ptr<CupsClient> load(const SpoolerBounds& bounds);
    ~CupsClient();
    CupsClient(const CupsClient&) = delete;
    CupsClient& operator=(const CupsClient&) = delete;

    // The destination's name: the queue given, or the default destination for an empty
    // queue; otherwise what went wrong.
    Outcome<std::string, SpoolerTrouble> findDestination(const std::string& queue);

    // Submits the bytes as one text/plain job; done when the spooler accepted it.
    Outcome<void, SpoolerTrouble> submitJob(const std::string& destination, const std::string& title,
                                            std::string_view bytes);

    struct Library;

private:
    CupsClient(std::unique_ptr<Library> library, const SpoolerBounds& bounds);

    std::unique_ptr<Library> library_;
    SpoolerBounds bounds_;
};

}  // namespace brelko
