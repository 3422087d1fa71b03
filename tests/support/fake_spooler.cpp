// The fake spooler of fake_spooler.hpp: one thread that takes one connection at a time on a
// Unix socket, reads HTTP requests with IPP bodies (sized or chunked) and answers them. Every
// wait polls a stop pipe too, so the destructor never waits for a client.
#include "support/fake_spooler.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace brelko::testing {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kJobId = 7;
constexpr const char* kDestination = "fake";
constexpr std::size_t kChunk = 4096;

// Writes the low 16 bits with the high byte first, the order IPP uses: 300 becomes the bytes 0x01
// 0x2C. Higher bits are dropped, so a length must stay below 65536.
void appendShort(std::string& out, std::size_t value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// An attribute is its tag byte, then the name and the value, each after its own two-byte length.
// That makes five bytes beside the two texts, which sendEndlessly relies on when it sizes its
// filler.
void appendAttribute(std::string& out, int tag, const std::string& name, const std::string& value)
{
    out += static_cast<char>(tag);
    appendShort(out, name.size());
    out += name;
    appendShort(out, value.size());
    out += value;
}

std::string ippHeader(int status, const std::string& requestId)
{
    // The braces list two chars, the version bytes 2 and 0; a string literal would end at the zero
    // byte.
    std::string out = {2, 0};
    appendShort(out, static_cast<std::size_t>(status));
    // The four raw bytes of the request come back unchanged, so the client can match the answer to
    // what it asked.
    out += requestId;
    out += '\x01';  // operation attributes
    appendAttribute(out, 0x47, "attributes-charset", "utf-8");
    appendAttribute(out, 0x48, "attributes-natural-language", "en");
    return out;
}

std::string ippAnswer(const SpoolerRequest& request, const SpoolerAnswer& answer, const std::string& requestId)
{
    std::string out = ippHeader(answer.status, requestId);
    if (!answer.message.empty()) appendAttribute(out, 0x41, "status-message", answer.message);
    if (answer.status == 0 && request.operation == kIppCreateJob) {
        out += '\x02';  // job attributes
        // An IPP integer is four bytes, high byte first. The job number goes into the last one, so
        // it has to stay below 128 to fit a signed char.
        appendAttribute(out, 0x21, "job-id", std::string{0, 0, 0, static_cast<char>(kJobId)});
    }
    if (answer.status == 0 && (request.operation == kIppGetPrinterAttributes || request.operation == kCupsGetDefault)) {
        out += '\x04';  // printer attributes
        appendAttribute(out, 0x42, "printer-name", kDestination);
    }
    // The end-of-attributes tag; without it the client would go on looking for attributes.
    out += '\x03';
    return out;
}

// Each line in `headers` must bring its own line end, because Content-Length is put straight after
// it.
std::string httpResponse(const std::string& status, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

// The header's value, the name matched without regard to case; nothing when it is absent.
std::optional<std::string> headerValue(const std::string& head, const std::string& name)
{
    // Starts at the end of the request line, so that line is never taken for a header. In the loop
    // `at` stands on the line end before the line being looked at. The empty line that closes the
    // head has no colon and matches nothing, and after it at + 2 reaches the end of the head.
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const std::size_t end = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, end - at - 2);
        const std::size_t colon = line.find(':');
        // The colon must stand right after a name of this length, so "Expect" does not match a
        // line that begins "Expectation:".
        if (colon == name.size() && ::strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            const std::size_t start = line.find_first_not_of(' ', colon + 1);
            // A header without a value gives an empty string, not nullopt, so callers still see it
            // as present.
            return start == std::string::npos ? "" : line.substr(start);
        }
        at = end;
    }
    return std::nullopt;
}

// What follows the IPP attributes of a request body, and its operation.
void readIppBody(const std::string& body, SpoolerRequest& request)
{
    // The fixed part is eight bytes: version, operation and request id. A body without at least
    // one tag after it leaves the operation at 0 and the document empty.
    if (body.size() < 9) return;
    // The casts keep a byte above 0x7F from turning negative; 0x40 0x01 gives 0x4001.
    request.operation = (static_cast<unsigned char>(body[2]) << 8) | static_cast<unsigned char>(body[3]);
    std::size_t at = 8;
    while (at < body.size()) {
        const auto tag = static_cast<unsigned char>(body[at++]);
        if (tag == 0x03) break;
        if (tag < 0x10) continue;  // the start of a group
        // Skips the name and then the value by their lengths: a name of 18 bytes moves `at` on by
        // 20. A length that runs past the body moves `at` beyond its end, which stops both loops
        // and leaves the document empty.
        for (int field = 0; field < 2 && at + 2 <= body.size(); ++field) {
            const std::size_t length = (static_cast<unsigned char>(body[at]) << 8) |
                                       static_cast<unsigned char>(body[at + 1]);
            at += 2 + length;
        }
    }
    if (at < body.size()) request.document = body.substr(at);
}

// One client connection, read through a buffer; every wait also watches the stop pipe.
class Client {
public:
    // The client owns fd and closes it; stopFd belongs to the server and is only watched.
    Client(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}
    ~Client() { ::close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Until `text` is in the buffer: the buffer's bytes up to and with it, taken from it.
    std::optional<std::string> takeThrough(const std::string& text)
    {
        // Each search covers the whole buffer again, so a terminator split between two reads is
        // found. Bytes after it stay in the buffer, since the start of a body often arrives
        // together with the head.
        std::size_t at;
        while ((at = buffer_.find(text)) == std::string::npos) {
            if (!readMore()) return std::nullopt;
        }
        std::string taken = buffer_.substr(0, at + text.size());
        buffer_.erase(0, at + text.size());
        return taken;
    }
    std::optional<std::string> take(std::size_t count)
    {
        // A count of 0 returns an empty string without waiting, which is how a request without a
        // body passes.
        while (buffer_.size() < count) {
            if (!readMore()) return std::nullopt;
        }
        std::string taken = buffer_.substr(0, count);
        buffer_.erase(0, count);
        return taken;
    }
    bool send(const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            if (!waitFor(fd_, POLLOUT, -1)) return false;
            // The kernel may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a
            // client that has gone into an error; otherwise SIGPIPE would end the whole test
            // process.
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Waits `delay`, or less when the server stops; false when it stopped.
    bool pause(std::chrono::milliseconds delay) { return !waitFor(-1, 0, static_cast<int>(delay.count())); }

private:
    // End of file, a read error and a stopping server all give false. The callers treat them alike
    // and give the connection up.
    bool readMore()
    {
        if (!waitFor(fd_, POLLIN, -1)) return false;
        char bytes[65536];
        const ssize_t n = ::read(fd_, bytes, sizeof bytes);
        if (n <= 0) return false;
        buffer_.append(bytes, static_cast<std::size_t>(n));
        return true;
    }
    // True when fd is ready; false when the stop pipe is, or after `timeout` ms (-1: none).
    bool waitFor(int fd, short events, int timeout)
    {
        pollfd watched[2] = {{stopFd_, POLLIN, 0}, {fd, events, 0}};
        const int ready = ::poll(watched, fd >= 0 ? 2 : 1, timeout);
        // The stop pipe is judged first, so stopping wins over a socket that is ready too. Its
        // byte is never read, so once written it makes each later wait fail as well.
        if (ready <= 0 || watched[0].revents != 0) return false;
        // A hang-up alone does not count as ready, but one that comes with POLLIN still lets the
        // remaining bytes be read.
        return (watched[1].revents & events) != 0;
    }

    int fd_;
    int stopFd_;
    std::string buffer_;
};

// Reads the body that belongs to a head already taken from the buffer. Chunked encoding goes
// before Content-Length, and with neither header the body is empty. It must take exactly the
// body's bytes, because the next request on the connection begins right behind them.
std::optional<std::string> readBody(Client& client, const std::string& head)
{
    const auto encoding = headerValue(head, "Transfer-Encoding");
    if (!encoding || ::strcasecmp(encoding->c_str(), "chunked") != 0) {
        const auto length = headerValue(head, "Content-Length");
        return client.take(length ? std::strtoull(length->c_str(), nullptr, 10) : 0);
    }
    std::string body;
    for (;;) {
        const auto sizeLine = client.takeThrough("\r\n");
        if (!sizeLine) return std::nullopt;
        // The size is hexadecimal and parsing stops at the first other character, so the line end
        // does no harm: "1000" is 4096 bytes.
        const std::size_t size = std::strtoull(sizeLine->c_str(), nullptr, 16);
        // The line end after the zero chunk has to be taken too, or it would stand in front of the
        // next request's head.
        if (size == 0) return client.takeThrough("\r\n") ? std::optional<std::string>(body) : std::nullopt;
        // The two extra bytes are the line end after the chunk's data; they are taken here and
        // left out of the body below.
        const auto data = client.take(size + 2);
        if (!data) return std::nullopt;
        body += data->substr(0, size);
    }
}

}  // namespace

// What the test's thread and the server thread share. The mutex guards `requests` and
// `endlessBytes`, which change while the server runs; the other members are set before the thread
// starts, and the descriptors are closed after it has ended.
struct FakeSpooler::State {
    std::function<SpoolerAnswer(const SpoolerRequest&)> answerFor;
    std::filesystem::path folder;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    mutable std::mutex mutex;
    std::vector<SpoolerRequest> requests;
    std::size_t endlessBytes = 0;

    void record(const SpoolerRequest& request)
    {
        std::lock_guard lock(mutex);
        requests.push_back(request);
    }
    void countSent(std::size_t bytes)
    {
        std::lock_guard lock(mutex);
        endlessBytes += bytes;
    }
};

namespace {

// Sends without end what `kind` asks for, until the client goes or the server stops.
void sendEndlessly(Client& client, SpoolerAnswer::Kind kind, const std::string& requestId,
                   const std::function<void(std::size_t)>& counted)
{
    if (kind == SpoolerAnswer::Kind::EndlessHeaders) {
        if (!client.send("HTTP/1.1 200 OK\r\n")) return;
        // 10 bytes of name, 4082 of filler and 2 of line end make 4094 bytes a line. No empty line
        // is ever sent, so the client never sees the end of the headers.
        const std::string line = "X-Filler: " + std::string(kChunk - 14, 'h') + "\r\n";
        while (client.send(line)) counted(line.size());
        return;
    }
    // The header goes out without the end-of-attributes tag, so the filler attributes that follow
    // still belong to the same answer.
    std::string start = ippHeader(0, requestId);
    std::string first = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", start.size());
    if (!client.send(first + size + start + "\r\n")) return;
    // Each chunk one more attribute, so the client reads on as if the answer were long.
    std::string attribute;
    // Tag, lengths and name take 13 bytes and the value 4080, so the attribute has 4093 bytes and
    // its size line reads "ffd". With that line and the closing line end each chunk counts as 4100
    // bytes sent.
    appendAttribute(attribute, 0x44, "x-filler", std::string(kChunk - 16, 'k'));
    std::snprintf(size, sizeof size, "%zx\r\n", attribute.size());
    const std::string chunk = size + attribute + "\r\n";
    while (client.send(chunk)) counted(chunk.size());
}

}  // namespace

FakeSpooler::FakeSpooler(std::function<SpoolerAnswer(const SpoolerRequest&)> answerFor)
    : state_(std::make_shared<State>())
{
    // Calling an empty std::function throws, so a missing one is replaced by one that returns the
    // default answer, a plain success.
    state_->answerFor = answerFor ? std::move(answerFor) : [](const SpoolerRequest&) { return SpoolerAnswer{}; };
    // mkdtemp writes the folder's name over the X's, so this must be an array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/brelko42-spooler-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    state_->folder = pattern;
    state_->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // server() builds the path from `folder`, which therefore has to be set by now. The structure
    // starts as zeros and its last byte is left alone, so the path stays terminated.
    std::strncpy(address.sun_path, server().c_str(), sizeof address.sun_path - 1);
    if (::bind(state_->listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state_->listenFd, 8) != 0 || ::pipe2(state_->stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("the fake spooler could not listen");
    // Started last, because serve() reads the listening socket, the stop pipe and answerFor from
    // its first request on.
    thread_ = std::thread([this] { serve(); });
}

FakeSpooler::~FakeSpooler()
{
    // The byte wakes whichever poll the server thread is in. The descriptors may be closed only
    // after the join, since the thread uses them until it returns.
    [[maybe_unused]] const ssize_t written = ::write(state_->stopPipe[1], "x", 1);
    thread_.join();
    ::close(state_->listenFd);
    ::close(state_->stopPipe[0]);
    ::close(state_->stopPipe[1]);
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(state_->folder, ignored);
}

std::string FakeSpooler::server() const { return (state_->folder / "ipp.sock").string(); }

std::vector<SpoolerRequest> FakeSpooler::requests() const
{
    // Returns a copy made under the lock, since the server thread may append at the same moment.
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::string FakeSpooler::operations() const
{
    std::string names;
    // Goes over the copy, so the lock is not held while the text is built.
    for (const SpoolerRequest& request : requests()) {
        if (!names.empty()) names += ' ';
        switch (request.operation) {
        case kIppGetPrinterAttributes: names += "GetPrinterAttributes"; break;
        case kIppCreateJob: names += "CreateJob"; break;
        case kIppSendDocument: names += "SendDocument"; break;
        case kIppCancelJob: names += "CancelJob"; break;
        case kCupsGetDefault: names += "GetDefault"; break;
        // Other operations appear as a decimal number, so 0x000A shows as "10"; a body too short
        // to hold an operation shows as "0".
        default: names += std::to_string(request.operation);
        }
    }
    return names;
}

std::size_t FakeSpooler::bytesSent() const
{
    std::lock_guard lock(state_->mutex);
    return state_->endlessBytes;
}

// Runs on thread_. The outer loop takes connections one after another and the inner one answers
// the requests of a connection, which stays open until an answer closes it or reading or sending
// fails. A second client waits in the listen queue meanwhile.
void FakeSpooler::serve()
{
    State& state = *state_;
    for (;;) {
        pollfd watched[2] = {{state.stopPipe[0], POLLIN, 0}, {state.listenFd, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 || watched[0].revents != 0) return;
        const int fd = ::accept4(state.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Client client(fd, state.stopPipe[0]);
        bool open = true;
        while (open) {
            const auto head = client.takeThrough("\r\n\r\n");
            if (!head) break;
            // A client that sends Expect may hold its body back until it gets this line, so it
            // must go out before the body is read.
            if (headerValue(*head, "Expect") && !client.send("HTTP/1.1 100 Continue\r\n\r\n")) break;
            const auto body = readBody(client, *head);
            if (!body) break;
            SpoolerRequest request;
            const std::size_t space = head->find(' ');
            // The path lies between the first two spaces: "POST /jobs HTTP/1.1" gives "/jobs".
            request.resource = head->substr(space + 1, head->find(' ', space + 1) - space - 1);
            request.authorized = headerValue(*head, "Authorization").has_value();
            readIppBody(*body, request);
            // Recorded before the answer is chosen or delayed, so a test sees the request even
            // when it is never answered.
            state.record(request);
            const std::string requestId = body->size() >= 8 ? body->substr(4, 4) : std::string(4, '\0');
            // Runs the test's function on the server thread with the mutex free, so the function
            // may itself call requests() or operations().
            const SpoolerAnswer answer = state.answerFor(request);
            if (!client.pause(answer.delay)) return;
            switch (answer.kind) {
            case SpoolerAnswer::Kind::Reply:
                open = client.send(httpResponse("200 OK", "Content-Type: application/ipp\r\n",
                                                ippAnswer(request, answer, requestId)));
                break;
            case SpoolerAnswer::Kind::AskForPassword:
                // The connection stays open, so the client can repeat its request on it with a
                // password.
                open = client.send(httpResponse("401 Unauthorized", "WWW-Authenticate: Basic realm=\"CUPS\"\r\n", ""));
                break;
            case SpoolerAnswer::Kind::CloseConnection: open = false; break;
            case SpoolerAnswer::Kind::EndlessBody:
            case SpoolerAnswer::Kind::EndlessHeaders:
                // Returns only after a send has failed, so there is no connection left to keep
                // open.
                sendEndlessly(client, answer.kind, requestId, [&](std::size_t n) { state.countSent(n); });
                open = false;
                break;
            }
        }
    }
}

}  // namespace brelko::testing
