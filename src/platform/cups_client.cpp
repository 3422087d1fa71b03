// The spooler's client library behind dlopen; see cups_client.hpp. The few declarations
// below follow the library's public interface of soname libcups.so.2, so that building
// needs no development package and the program links nothing of it.
#include "platform/cups_client.hpp"

#include <dlfcn.h>
#include <sys/socket.h>

#include <cstddef>
#include <utility>


namespace brelko {

namespace {

// Reaches the print spooler through function pointers looked up at run time. Loading yields a
// client only when the library opens and every function in the list is found, so later calls use
// the pointers without checking them. A lookup or a submission opens its own connection, which
// closes when the method returns, so the client itself keeps only the loaded library between
// requests. A submission creates a job, starts its one document, writes the bytes and finishes it,
// in that order, and cancels the job if a step after its creation fails.
struct CupsHttp;  // the library's http_t, never looked into
struct CupsOption {
    char* name;
    char* value;
};
// The library allocates and fills this struct, so the order and types of the fields must match its
// own layout.
struct CupsDest {
    char* name;
    char* instance;
    int isDefault;
    int optionCount;
    CupsOption* options;
};

using PasswordCallback = const char* (*)(const char* prompt, CupsHttp* http, const char* method,
                                         const char* resource, void* userData);
using TimeoutCallback = int (*)(CupsHttp* http, void* userData);

constexpr int kHttpStatusContinue = 100;
constexpr int kIppStatusOkConflicting = 2;  // the last of the successful IPP statuses
// The two limits differ in unit because httpConnect2 takes milliseconds and httpSetTimeout takes
// seconds: 5 seconds to connect, 10 for a reply.
constexpr int kConnectMilliseconds = 5000;
constexpr double kReplySeconds = 10.0;
constexpr const char* kDocumentFormat = "text/plain";

// The library would otherwise ask for a password on the terminal, under the screen.
const char* refusePassword(const char*, CupsHttp*, const char*, const char*, void*)
{
    // A null answer means that no password is given, so a request that needs one fails instead of
    // waiting for input.
    return nullptr;
}

// The untyped address from dlsym is cast to the type of the pointer passed in. Nothing checks that
// this type agrees with the library's function, so each declaration in Library has to be exact.
template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

struct CupsClient::Library {
    void* handle = nullptr;
    CupsHttp* (*httpConnect2)(const char* host, int port, void* addresses, int family,
                              int encryption, int blocking, int msec, int* cancel) = nullptr;
    void (*httpClose)(CupsHttp* http) = nullptr;
    void (*httpSetTimeout)(CupsHttp* http, double timeout, TimeoutCallback callback,
                           void* userData) = nullptr;
    const char* (*cupsServer)() = nullptr;
    int (*ippPort)() = nullptr;
    int (*cupsEncryption)() = nullptr;
    void (*cupsSetPasswordCB2)(PasswordCallback callback, void* userData) = nullptr;
    CupsDest* (*cupsGetNamedDest)(CupsHttp* http, const char* name, const char* instance) = nullptr;
    void (*cupsFreeDests)(int count, CupsDest* dests) = nullptr;
    int (*cupsCreateJob)(CupsHttp* http, const char* name, const char* title, int optionCount,
                         CupsOption* options) = nullptr;
    int (*cupsStartDocument)(CupsHttp* http, const char* name, int job, const char* document,
                             const char* format, int lastDocument) = nullptr;
    int (*cupsWriteRequestData)(CupsHttp* http, const char* buffer, std::size_t length) = nullptr;
    int (*cupsFinishDocument)(CupsHttp* http, const char* name) = nullptr;
    int (*cupsCancelJob2)(CupsHttp* http, const char* name, int job, int purge) = nullptr;
    const char* (*cupsLastErrorString)() = nullptr;

    // Stops at the first name not found and leaves the pointers after it null, so after a false
    // result none of them should be called.
    bool resolveAll()
    {
        return resolve(handle, "httpConnect2", httpConnect2)
            && resolve(handle, "httpClose", httpClose)
            && resolve(handle, "httpSetTimeout", httpSetTimeout)
            && resolve(handle, "cupsServer", cupsServer) && resolve(handle, "ippPort", ippPort)
            && resolve(handle, "cupsEncryption", cupsEncryption)
            && resolve(handle, "cupsSetPasswordCB2", cupsSetPasswordCB2)
            && resolve(handle, "cupsGetNamedDest", cupsGetNamedDest)
            && resolve(handle, "cupsFreeDests", cupsFreeDests)
            && resolve(handle, "cupsCreateJob", cupsCreateJob)
            && resolve(handle, "cupsStartDocument", cupsStartDocument)
            && resolve(handle, "cupsWriteRequestData", cupsWriteRequestData)
            && resolve(handle, "cupsFinishDocument", cupsFinishDocument)
            && resolve(handle, "cupsCancelJob2", cupsCancelJob2)
            && resolve(handle, "cupsLastErrorString", cupsLastErrorString);
    }

    std::string lastError() const
    {
        // The text is copied into a string at once, so it no longer depends on later library
        // calls; a null text must not reach the std::string constructor.
        const char* text = cupsLastErrorString();
        return text != nullptr ? text : "no reason given";
    }
};

namespace {

// One connection to the spooler the library's settings name (CUPS_SERVER, client.conf),
// with the wait for it and for each reply bounded.
class Connection {
public:
    explicit Connection(const CupsClient::Library& library) : library_(library)
    {
        library_.cupsSetPasswordCB2(refusePassword, nullptr);
        http_ = library_.httpConnect2(library_.cupsServer(), library_.ippPort(), nullptr, AF_UNSPEC,
                                      library_.cupsEncryption(), 1, kConnectMilliseconds, nullptr);
        // A failed connection leaves http_ null instead of throwing, so users of this class test
        // http() before any request. With no timeout callback, nothing extends the wait once the
        // limit has passed.
        if (http_ != nullptr) {
            library_.httpSetTimeout(http_, kReplySeconds, nullptr, nullptr);
        }
    }
    ~Connection()
    {
        if (http_ != nullptr) {
            library_.httpClose(http_);
        }
    }
    // A copy would close the same connection a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    CupsHttp* http() const { return http_; }

private:
    // Only a reference, so the library must outlive the connection; it does, because connections
    // are locals of CupsClient's methods.
    const CupsClient::Library& library_;
    CupsHttp* http_ = nullptr;
};

}  // namespace

std::unique_ptr<CupsClient> CupsClient::load()
{
    auto library = std::make_unique<Library>();
    // Kept mapped until the process ends: the library leaves thread-exit handlers behind.
    library->handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library->handle == nullptr) {
        return nullptr;
    }
    // Library has no destructor that closes its handle, so this early return has to close it
    // explicitly.
    if (!library->resolveAll()) {
        ::dlclose(library->handle);
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot call.
    return std::unique_ptr<CupsClient>(new CupsClient(std::move(library)));
}

CupsClient::CupsClient(std::unique_ptr<Library> library) : library_(std::move(library)) {}

CupsClient::~CupsClient()
{
    ::dlclose(library_->handle);
}

std::optional<std::string> CupsClient::findDestination(const std::string& queue)
{
    const Connection connection(*library_);
    if (connection.http() == nullptr) {
        return std::nullopt;
    }
    CupsDest* dest = library_->cupsGetNamedDest(connection.http(),
                                                queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (dest == nullptr) {
        return std::nullopt;
    }
    // The name is copied before cupsFreeDests releases the memory it lies in.
    std::string name = dest->name != nullptr ? dest->name : "";
    library_->cupsFreeDests(1, dest);
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> CupsClient::submitJob(const std::string& destination,
                                                 const std::string& title, std::string_view bytes)
{
    const Connection connection(*library_);
    if (connection.http() == nullptr) {
        return std::string("no print spooler answers at ") + library_->cupsServer();
    }
    CupsHttp* http = connection.http();
    const char* name = destination.c_str();
    const int job = library_->cupsCreateJob(http, name, title.c_str(), 0, nullptr);
    // Job numbers are positive, so zero or less means that no job was created and there is nothing
    // to cancel.
    if (job <= 0) {
        return library_->lastError();
    }
    // The data is written only if the start was answered with status 100, the go-ahead to send.
    const bool sent =
        library_->cupsStartDocument(http, name, job, title.c_str(), kDocumentFormat, 1)
            == kHttpStatusContinue
        && library_->cupsWriteRequestData(http, bytes.data(), bytes.size()) == kHttpStatusContinue;
    // Finishing is done even when sending failed, and both results must be good for the job to
    // count as accepted.
    const bool accepted = library_->cupsFinishDocument(http, name) <= kIppStatusOkConflicting;
    if (sent && accepted) {
        return std::nullopt;
    }
    // Taken before the cancel request, which could replace the library's last error with its own
    // outcome.
    std::string reason = library_->lastError();
    // A job left without its document would wait in the queue until the spooler gives up.
    library_->cupsCancelJob2(http, name, job, 0);
    return reason;
}

}  // namespace brelko
