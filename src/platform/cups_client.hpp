// The print spooler's client library, loaded at run time when a spooler destination is first
// used (linking it would slow every start), and the two requests made of it: find a
// destination, and submit one job. Every request has its own bounded connection.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brelko {

class CupsClient {
public:
    // Null when the library is not installed or lacks a function this program needs.
    static std::unique_ptr<CupsClient> load();
    ~CupsClient();
    CupsClient(const CupsClient&) = delete;
    CupsClient& operator=(const CupsClient&) = delete;

    // The destination's name: the queue given, or the default destination for an empty
    // queue. Nothing when no spooler answers or it knows no such destination.
    std::optional<std::string> findDestination(const std::string& queue);

    // Submits the bytes as one text/plain job. Nothing when the spooler accepted it,
    // otherwise the spooler's reason.
    std::optional<std::string> submitJob(const std::string& destination, const std::string& title,
                                         std::string_view bytes);

    struct Library;

private:
    explicit CupsClient(std::unique_ptr<Library> library);

    std::unique_ptr<Library> library_;
};

}  // namespace brelko
