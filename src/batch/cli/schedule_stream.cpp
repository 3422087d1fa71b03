// Reads and writes go straight to the descriptors in 64 KiB pieces, so a schedule of any
// length takes the same memory. A failed row's message goes out after the rows made before
// it (give or take the rest of its piece), so on a terminal the two stay close.
#include "batch/cli/schedule_stream.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "batch/batch_answer.hpp"
#include "batch/schedule_solver.hpp"

namespace brelko {

namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr const char* kStandardInput = "standard input";

// Every byte written, or the errno of the write that failed.
int writeAll(int descriptor, std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        written += static_cast<std::size_t>(count);
    }
    bytes.clear();
    return 0;
}

void say(const std::string& message)
{
    std::string line = kBatchPrefix + message + "\n";
    writeAll(STDERR_FILENO, line);
}

class ScheduleFile {
public:
    explicit ScheduleFile(const std::string& name)
        : descriptor_(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC)), owned_(name != "-")
    {
    }
    ~ScheduleFile()
    {
        if (owned_ && descriptor_ >= 0) ::close(descriptor_);
    }
    ScheduleFile(const ScheduleFile&) = delete;
    ScheduleFile& operator=(const ScheduleFile&) = delete;

    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
    bool owned_;
};

}  // namespace

int streamSchedule(const BatchRequest& request)
{
    const std::string source = request.schedule == "-" ? kStandardInput : request.schedule;
    const ScheduleFile file(request.schedule);
    if (file.descriptor() < 0) {
        say("cannot open " + source + ": " + std::strerror(errno));
        return kBatchRefused;
    }
    ScheduleSolver solver(request.format, source);
    std::vector<char> piece(kPiece);
    int readFailure = 0;
    for (;;) {
        const ssize_t count = ::read(file.descriptor(), piece.data(), piece.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) readFailure = errno;
        if (count <= 0) break;
        solver.feed({piece.data(), static_cast<std::size_t>(count)});
        if (solver.refused()) break;
        // The rows made so far go out before the messages of this piece's failed rows.
        if (solver.out().size() < kPiece && solver.err().empty()) continue;
        if (const int failure = writeAll(STDOUT_FILENO, solver.out())) {
            say(std::string("cannot write standard output: ") + std::strerror(failure));
            return kBatchFailed;
        }
        writeAll(STDERR_FILENO, solver.err());
    }
    if (!readFailure) solver.finish();
    if (solver.refused()) {
        writeAll(STDERR_FILENO, solver.err());
        return kBatchRefused;
    }
    if (const int failure = writeAll(STDOUT_FILENO, solver.out())) {
        say(std::string("cannot write standard output: ") + std::strerror(failure));
        return kBatchFailed;
    }
    writeAll(STDERR_FILENO, solver.err());
    if (readFailure) {
        say("cannot read " + source + ": " + std::strerror(readFailure));
        return kBatchFailed;
    }
    return solver.status();
}

}  // namespace brelko
