// A print spooler for tests: it listens on a socket of its own, answers each IPP request as
// the test says (at once, late, with a refusal, by asking for a password, by closing the
// connection, or by sending without end) and records every request it received.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brelko::testing {

// IPP operation codes the program sends.
inline constexpr int kIppGetPrinterAttributes = 0x000B;
inline constexpr int kIppCreateJob = 0x0005;
inline constexpr int kIppSendDocument = 0x0006;
inline constexpr int kIppCancelJob = 0x0008;
inline constexpr int kCupsGetDefault = 0x4001;

struct SpoolerAnswer {
    enum class Kind {
        Reply,            // an IPP answer with `status` after `delay`
        AskForPassword,   // HTTP 401 with a Basic challenge
        CloseConnection,  // the connection is closed without an answer
        EndlessBody,      // HTTP 200, chunked, 4 KiB chunks for as long as the client reads
        EndlessHeaders,   // HTTP 200 and header lines for as long as the client reads
    };
    Kind kind = Kind::Reply;
    int status = 0;  // IPP status code: 0 is successful-ok
    std::chrono::milliseconds delay{0};
    std::string message;  // the status-message attribute, when not empty
};

struct SpoolerRequest {
    int operation = 0;
    std::string resource;     // the HTTP request's path
    bool authorized = false;  // it carried an Authorization header
    std::string document;     // what followed the IPP attributes (Send-Document's data)
};

class FakeSpooler {
public:
    // `answerFor` is asked for each request once it has been read whole; by default every
    // request is answered with success (Create-Job with job 7, the destination "fake").
    explicit FakeSpooler(std::function<SpoolerAnswer(const SpoolerRequest&)> answerFor = {});
    ~FakeSpooler();
    FakeSpooler(const FakeSpooler&) = delete;
    FakeSpooler& operator=(const FakeSpooler&) = delete;

    // The value of CUPS_SERVER that reaches it.
    std::string server() const;
    std::vector<SpoolerRequest> requests() const;
    // The operations received so far, in order, as "CreateJob SendDocument" and so on.
    std::string operations() const;
    // Bytes sent by EndlessBody and EndlessHeaders answers, all told.
    std::size_t bytesSent() const;

private:
    struct State;
    void serve();

    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace brelko::testing
