// The spooler's client library behind dlopen; see cups_client.hpp. The few declarations
// below follow the library's public interface of soname libcups.so.2, so that building
// needs no development package and the program links nothing of it.
//
// The library waits on its connection in slices of kSliceSeconds and, after each slice
// without an answer, asks SpoolerWait whether to go on; that is where the signals, the break
// key and the time limits are seen. A spooler that keeps sending leaves no silent slice, so a
// watch on a thread of its own asks SpoolerWait too, and shuts the connection down when it
// says no: the library's read then ends at once. Destinations are looked up, and jobs created, with
// requests of our own on our connection: the library's own calls for them look the
// destination up on connections of their own, whose waits could not be bounded.
#include "platform/printer/cups_client.hpp"

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/process/signals.hpp"

namespace brelko {

namespace {

struct CupsHttp;  // the library's http_t, never looked into
struct CupsIpp;   // ipp_t

using PasswordCallback = const char* (*)(const char* prompt, CupsHttp* http, const char* method, const char* resource,
                                         void* userData);
using TimeoutCallback = int (*)(CupsHttp* http, void* userData);

constexpr int kHttpStatusContinue = 100;
constexpr int kIppStatusOkConflicting = 2;  // the last of the successful IPP statuses
constexpr int kIppCreateJob = 0x0005;
constexpr int kIppGetPrinterAttributes = 0x000B;
constexpr int kIppTagOperation = 0x01;
constexpr int kIppTagInteger = 0x21;
constexpr int kIppTagName = 0x42;
constexpr int kIppTagKeyword = 0x44;
constexpr int kIppTagUri = 0x45;
constexpr int kUriCodingAll = 0x0F;
constexpr double kSliceSeconds = 0.1;
constexpr std::chrono::milliseconds kWatchSlice{50};
constexpr const char* kDocumentFormat = "text/plain";

using Clock = std::chrono::steady_clock;

// The library would otherwise ask for a password on the terminal, under the screen.
const char* refusePassword(const char*, CupsHttp*, const char*, const char*, void*) { return nullptr; }

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

long long secondsOf(std::chrono::milliseconds limit) { return std::max<long long>(1, (limit.count() + 999) / 1000); }

}  // namespace

struct CupsClient::Library {
    void* handle = nullptr;
    CupsHttp* (*httpConnect2)(const char* host, int port, void* addresses, int family, int encryption, int blocking,
                              int msec, int* cancel) = nullptr;
    void (*httpClose)(CupsHttp* http) = nullptr;
    int (*httpGetFd)(CupsHttp* http) = nullptr;
    void (*httpSetTimeout)(CupsHttp* http, double timeout, TimeoutCallback callback, void* userData) = nullptr;
    int (*httpAssembleURI)(int encoding, char* uri, int length, const char* scheme, const char* username,
                           const char* host, int port, const char* resource) = nullptr;
    const char* (*cupsServer)() = nullptr;
    int (*ippPort)() = nullptr;
    int (*cupsEncryption)() = nullptr;
    void (*cupsSetPasswordCB2)(PasswordCallback callback, void* userData) = nullptr;
    const char* (*cupsGetDefault2)(CupsHttp* http) = nullptr;
    CupsIpp* (*ippNewRequest)(int operation) = nullptr;
    void* (*ippAddString)(CupsIpp* ipp, int group, int valueTag, const char* name, const char* language,
                          const char* value) = nullptr;
    CupsIpp* (*cupsDoRequest)(CupsHttp* http, CupsIpp* request, const char* resource) = nullptr;
    int (*ippGetStatusCode)(CupsIpp* ipp) = nullptr;
    void* (*ippFindAttribute)(CupsIpp* ipp, const char* name, int type) = nullptr;
    int (*ippGetInteger)(void* attribute, int element) = nullptr;
    const char* (*cupsUser)() = nullptr;
    void (*ippDelete)(CupsIpp* ipp) = nullptr;
    int (*cupsStartDocument)(CupsHttp* http, const char* name, int job, const char* document, const char* format,
                             int lastDocument) = nullptr;
    int (*cupsWriteRequestData)(CupsHttp* http, const char* buffer, std::size_t length) = nullptr;
    int (*cupsFinishDocument)(CupsHttp* http, const char* name) = nullptr;
    int (*cupsCancelJob2)(CupsHttp* http, const char* name, int job, int purge) = nullptr;
    const char* (*cupsLastErrorString)() = nullptr;

    bool resolveAll()
    {
        return resolve(handle, "httpConnect2", httpConnect2) && resolve(handle, "httpClose", httpClose) &&
               resolve(handle, "httpGetFd", httpGetFd) && resolve(handle, "httpSetTimeout", httpSetTimeout) &&
               resolve(handle, "httpAssembleURI", httpAssembleURI) && resolve(handle, "cupsServer", cupsServer) &&
               resolve(handle, "ippPort", ippPort) && resolve(handle, "cupsEncryption", cupsEncryption) &&
               resolve(handle, "cupsSetPasswordCB2", cupsSetPasswordCB2) &&
               resolve(handle, "cupsGetDefault2", cupsGetDefault2) && resolve(handle, "ippNewRequest", ippNewRequest) &&
               resolve(handle, "ippAddString", ippAddString) && resolve(handle, "cupsDoRequest", cupsDoRequest) &&
               resolve(handle, "ippGetStatusCode", ippGetStatusCode) && resolve(handle, "ippDelete", ippDelete) &&
               resolve(handle, "ippFindAttribute", ippFindAttribute) &&
               resolve(handle, "ippGetInteger", ippGetInteger) && resolve(handle, "cupsUser", cupsUser) &&
               resolve(handle, "cupsStartDocument", cupsStartDocument) &&
               resolve(handle, "cupsWriteRequestData", cupsWriteRequestData) &&
               resolve(handle, "cupsFinishDocument", cupsFinishDocument) &&
               resolve(handle, "cupsCancelJob2", cupsCancelJob2) &&
               resolve(handle, "cupsLastErrorString", cupsLastErrorString);
    }

    std::string lastError() const
    {
        const char* text = cupsLastErrorString();
        if (text == nullptr || *text == '\0') return "no reason given";
        // A read that met the connection's end left errno 0, and the library reports its text.
        if (std::string_view(text) == std::strerror(0)) return "the print spooler closed the connection";
        // The spooler's sentences end in a full stop; here the reason stands inside one.
        std::string reason = text;
        if (reason.back() == '.') reason.pop_back();
        return reason;
    }
};

namespace {

// Decides, each time the spooler has been silent for a slice and at each turn of the watch,
// whether to wait on; the library's thread and the watch's ask it, one at a time. A signal
// that was already pending when the exchange began (a run ending by SIGTERM submits its
// job) does not cut it short; one that comes during it does.
class SpoolerWait {
public:
    SpoolerWait(const SpoolerBounds& bounds, std::string server)
        : bounds_(bounds), server_(std::move(server)), signalAtStart_(pendingInterruption(SignalTaking::Leave).signal)
    {
    }

    // Signals cancel the connect only when none was pending before it.
    int* connectCancel() const { return signalAtStart_ == 0 ? pendingSignalWord() : nullptr; }

    // A request is about to be sent: its answer has the reply limit from now, whatever
    // arrives meanwhile.
    void expectReply()
    {
        const std::lock_guard lock(mutex_);
        deadline_ = Clock::now() + bounds_.reply;
    }

    bool keepWaiting()
    {
        const std::lock_guard lock(mutex_);
        if (trouble_) return false;
        if (const std::optional<SpoolerTrouble> cut = cutShort()) {
            trouble_ = cut;
        } else if (breakTyped()) {
            giveUp(SpoolerTrouble::Kind::BreakKey, "the break key was pressed", 0);
        } else if (Clock::now() >= deadline_) {
            giveUp(SpoolerTrouble::Kind::Silent,
                   "the print spooler at " + server_ + " did not answer within " +
                       std::to_string(secondsOf(bounds_.reply)) + " s",
                   0);
        }
        return !trouble_;
    }

    // What made the wait give up, if it did.
    std::optional<SpoolerTrouble> trouble() const
    {
        const std::lock_guard lock(mutex_);
        return trouble_;
    }

    // After a connect that failed: a signal that cancelled it, or no spooler there.
    SpoolerTrouble connectTrouble() const
    {
        if (const std::optional<SpoolerTrouble> cut = cutShort()) return *cut;
        return {SpoolerTrouble::Kind::Unreachable,
                "no print spooler answers at " + server_ + " within " + std::to_string(secondsOf(bounds_.connect)) +
                    " s",
                0};
    }

private:
    // A signal that came since the exchange began, left pending for the wait that follows.
    std::optional<SpoolerTrouble> cutShort() const
    {
        const Interruption interruption = pendingInterruption(SignalTaking::Leave);
        if (interruption.signal == 0 || interruption.signal == signalAtStart_) return std::nullopt;
        if (interruption.kind == Interruption::Kind::Break)
            return SpoolerTrouble{SpoolerTrouble::Kind::BreakKey, "the break key was pressed", 0};
        return SpoolerTrouble{SpoolerTrouble::Kind::Signal, "the run was ended by a signal", interruption.signal};
    }

    void giveUp(SpoolerTrouble::Kind kind, std::string reason, int signo)
    {
        trouble_ = SpoolerTrouble{kind, std::move(reason), signo};
    }

    // A keyboard that has gone away is no longer watched: the job is still submitted.
    bool breakTyped()
    {
        if (bounds_.keyboard == nullptr || bounds_.keyboard->keyDescriptor() < 0) return false;
        pollfd keys{bounds_.keyboard->keyDescriptor(), POLLIN, 0};
        if (::poll(&keys, 1, 0) <= 0) return false;
        if (bounds_.keyboard->breakTyped()) return true;
        if ((keys.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) bounds_.keyboard = nullptr;
        return false;
    }

    SpoolerBounds bounds_;
    std::string server_;
    int signalAtStart_;
    mutable std::mutex mutex_;
    Clock::time_point deadline_ = Clock::now() + bounds_.reply;
    std::optional<SpoolerTrouble> trouble_;
};

int keepWaiting(CupsHttp*, void* wait) { return static_cast<SpoolerWait*>(wait)->keepWaiting() ? 1 : 0; }

// Asks the wait every kWatchSlice while the connection lives; once it gives up, the socket the
// connection uses is shut down (again if the library opens another one). Signals stay with the
// program's own thread, whose blocked call they interrupt.
class ConnectionWatch {
public:
    ConnectionWatch(const CupsClient::Library& library, CupsHttp* http, SpoolerWait& wait)
        : library_(library), http_(http), wait_(wait)
    {
        sigset_t all, previous;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
        thread_ = std::thread([this] { watch(); });
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    ~ConnectionWatch()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_one();
        thread_.join();
    }
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

private:
    void watch()
    {
        int shut = -1;
        std::unique_lock lock(mutex_);
        while (!stopped_.wait_for(lock, kWatchSlice, [this] { return stopping_; })) {
            if (wait_.keepWaiting()) continue;
            const int fd = library_.httpGetFd(http_);
            if (fd >= 0 && fd != shut) ::shutdown(fd, SHUT_RDWR);
            shut = fd;
        }
    }

    const CupsClient::Library& library_;
    CupsHttp* http_;
    SpoolerWait& wait_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
};

// One connection to the spooler the library's settings name (CUPS_SERVER, client.conf),
// made within the connect limit and waited on through SpoolerWait.
class Connection {
public:
    Connection(const CupsClient::Library& library, const SpoolerBounds& bounds)
        : library_(library), wait_(bounds, library.cupsServer())
    {
        library_.cupsSetPasswordCB2(refusePassword, nullptr);
        http_ = library_.httpConnect2(library_.cupsServer(), library_.ippPort(), nullptr, AF_UNSPEC,
                                      library_.cupsEncryption(), 1, static_cast<int>(bounds.connect.count()),
                                      wait_.connectCancel());
        if (http_ == nullptr) return;
        library_.httpSetTimeout(http_, kSliceSeconds, keepWaiting, &wait_);
        watch_.emplace(library_, http_, wait_);
    }
    ~Connection()
    {
        watch_.reset();
        if (http_ != nullptr) library_.httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    CupsHttp* http() const { return http_; }
    SpoolerWait& wait() { return wait_; }

    // What went wrong: the wait's trouble when it gave up, otherwise the library's reason.
    SpoolerTrouble troubleOr(SpoolerTrouble::Kind kind) const
    {
        if (const auto trouble = wait_.trouble()) return *trouble;
        return {kind, library_.lastError(), 0};
    }

private:
    const CupsClient::Library& library_;
    SpoolerWait wait_;
    CupsHttp* http_ = nullptr;
    std::optional<ConnectionWatch> watch_;
};

std::string printerUri(const CupsClient::Library& library, const std::string& name)
{
    char uri[1024];
    const std::string resource = "/printers/" + name;
    library.httpAssembleURI(kUriCodingAll, uri, sizeof uri, "ipp", nullptr, "localhost", library.ippPort(),
                            resource.c_str());
    return uri;
}

// Asks for the destination's name; answers whether the spooler knows it (a printer or a
// class), the connection's trouble telling why not.
bool destinationKnown(const CupsClient::Library& library, Connection& connection, const std::string& name)
{
    const std::string uri = printerUri(library, name);
    CupsIpp* request = library.ippNewRequest(kIppGetPrinterAttributes);
    library.ippAddString(request, kIppTagOperation, kIppTagUri, "printer-uri", nullptr, uri.c_str());
    library.ippAddString(request, kIppTagOperation, kIppTagKeyword, "requested-attributes", nullptr, "printer-name");
    connection.wait().expectReply();
    CupsIpp* response = library.cupsDoRequest(connection.http(), request, "/");  // frees the request
    const bool known = response != nullptr && library.ippGetStatusCode(response) <= kIppStatusOkConflicting;
    if (response != nullptr) library.ippDelete(response);
    return known;
}

// Creates the job; its id, or 0 with the connection's trouble telling why not.
int createJob(const CupsClient::Library& library, Connection& connection, const std::string& name,
              const std::string& title)
{
    const std::string uri = printerUri(library, name);
    CupsIpp* request = library.ippNewRequest(kIppCreateJob);
    library.ippAddString(request, kIppTagOperation, kIppTagUri, "printer-uri", nullptr, uri.c_str());
    library.ippAddString(request, kIppTagOperation, kIppTagName, "requesting-user-name", nullptr, library.cupsUser());
    library.ippAddString(request, kIppTagOperation, kIppTagName, "job-name", nullptr, title.c_str());
    connection.wait().expectReply();
    CupsIpp* response = library.cupsDoRequest(connection.http(), request, ("/printers/" + name).c_str());
    int job = 0;
    if (response != nullptr && library.ippGetStatusCode(response) <= kIppStatusOkConflicting) {
        if (void* id = library.ippFindAttribute(response, "job-id", kIppTagInteger)) job = library.ippGetInteger(id, 0);
    }
    if (response != nullptr) library.ippDelete(response);
    return job;
}

}  // namespace

std::unique_ptr<CupsClient> CupsClient::load(const SpoolerBounds& bounds)
{
    auto library = std::make_unique<Library>();
    // Kept mapped until the process ends: the library leaves thread-exit handlers behind.
    library->handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library->handle == nullptr) {
        return nullptr;
    }
    if (!library->resolveAll()) {
        ::dlclose(library->handle);
        return nullptr;
    }
    return std::unique_ptr<CupsClient>(new CupsClient(std::move(library), bounds));
}

CupsClient::CupsClient(std::unique_ptr<Library> library, const SpoolerBounds& bounds)
    : library_(std::move(library)), bounds_(bounds)
{
}

CupsClient::~CupsClient() { ::dlclose(library_->handle); }

Outcome<std::string, SpoolerTrouble> CupsClient::findDestination(const std::string& queue)
{
    Connection connection(*library_, bounds_);
    if (connection.http() == nullptr) {
        return connection.wait().connectTrouble();
    }
    std::string name = queue;
    if (name.empty()) {
        connection.wait().expectReply();
        const char* found = library_->cupsGetDefault2(connection.http());
        if (found == nullptr || *found == '\0') {
            return connection.troubleOr(SpoolerTrouble::Kind::NoSuchDestination);
        }
        name = found;
    }
    if (!destinationKnown(*library_, connection, name)) {
        return connection.troubleOr(SpoolerTrouble::Kind::NoSuchDestination);
    }
    return name;
}

Outcome<void, SpoolerTrouble> CupsClient::submitJob(const std::string& destination, const std::string& title,
                                                    std::string_view bytes)
{
    Connection connection(*library_, bounds_);
    if (connection.http() == nullptr) {
        return connection.wait().connectTrouble();
    }
    CupsHttp* http = connection.http();
    SpoolerWait& wait = connection.wait();
    const char* name = destination.c_str();
    const int job = createJob(*library_, connection, destination, title);
    if (job <= 0) {
        return connection.troubleOr(SpoolerTrouble::Kind::Refused);
    }
    wait.expectReply();
    bool sent = library_->cupsStartDocument(http, name, job, title.c_str(), kDocumentFormat, 1) == kHttpStatusContinue;
    if (sent) {
        wait.expectReply();
        sent = library_->cupsWriteRequestData(http, bytes.data(), bytes.size()) == kHttpStatusContinue;
    }
    wait.expectReply();
    const bool accepted = library_->cupsFinishDocument(http, name) <= kIppStatusOkConflicting;
    if (sent && accepted && !wait.trouble()) {
        return {};
    }
    SpoolerTrouble trouble = connection.troubleOr(SpoolerTrouble::Kind::Refused);
    // A job left without its document would wait in the queue until the spooler gives up.
    // After a wait that gave up, the cancel gives up at once too.
    if (!wait.trouble()) wait.expectReply();
    library_->cupsCancelJob2(http, name, job, 0);
    return trouble;
}

}  // namespace brelko
