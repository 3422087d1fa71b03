// The whole program in stream mode: the input bytes are the script on standard input, the
// transcript goes to memory, and the printer is kept in memory. Every run must end (a normal
// end, a fatal report or the input ending), the transcript must hold screens of at most 80
// characters a row with no control character, each closed by a form-feed line, and the
// printout must hold printed lines of at most 80 characters ended by 13 10.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/utf8.hpp"
#include "fuzz_check.hpp"
#include "platform/terminal/stream_mode.hpp"
#include "run/run_program.hpp"

namespace {

using namespace brelko;
using fuzzing::require;

class MemoryPrinter final : public PrinterPort {
public:
    void open() override { ++opens; }
    void write(std::string_view data) override { bytes.append(data); }
    void close() noexcept override { ++closes; }
    std::string bytes;
    int opens = 0;
    int closes = 0;
};

// A file descriptor that reads back the given bytes, like a script file on standard input.
int scriptFile(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::memfd_create("script", MFD_CLOEXEC);
    require(fd >= 0, "memfd_create");
    for (std::size_t written = 0; written < size;) {
        const ssize_t n = ::write(fd, data + written, size - written);
        require(n > 0, "write to the script file");
        written += static_cast<std::size_t>(n);
    }
    require(::lseek(fd, 0, SEEK_SET) == 0, "rewind the script file");
    return fd;
}

void checkTranscript(std::string_view transcript)
{
    if (transcript.empty()) return;
    require(transcript.size() >= 2 && transcript.substr(transcript.size() - 2) == "\f\n",
            "the transcript ends with a form-feed line");
    std::size_t start = 0;
    while (start < transcript.size()) {
        const std::size_t end = transcript.find('\n', start);
        require(end != std::string_view::npos, "every transcript row ends with a new line");
        const std::string_view row = transcript.substr(start, end - start);
        start = end + 1;
        if (row == "\f") continue;
        const std::u32string cells = decodeUtf8(row);
        require(cells.size() <= 80, "a transcript row holds at most 80 characters");
        require(cells.empty() || cells.back() != U' ', "a transcript row has no trailing blank");
        for (char32_t c : cells) require(!isControlCharacter(c), "a transcript row holds no control character");
    }
}

void checkPrintout(const MemoryPrinter& printer)
{
    require(printer.opens <= 1 && printer.closes == printer.opens, "the printer is opened once and closed at the end");
    require(printer.opens == 1 || printer.bytes.empty(), "nothing is printed before the printer is opened");
    std::size_t start = 0;
    while (start < printer.bytes.size()) {
        const std::size_t end = printer.bytes.find("\r\n", start);
        require(end != std::string::npos, "the printout ends with a line end");
        const std::u32string characters = decodeUtf8(std::string_view(printer.bytes).substr(start, end - start));
        require(characters.size() <= 80, "a printed line holds at most 80 characters");
        for (char32_t c : characters) require(!isControlCharacter(c), "a printed line holds no control character");
        start = end + 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int script = scriptFile(data, size);
    char* transcriptBytes = nullptr;
    std::size_t transcriptSize = 0;
    std::FILE* transcript = ::open_memstream(&transcriptBytes, &transcriptSize);
    require(transcript != nullptr, "open_memstream");

    MemoryPrinter printer;
    RunResult result;
    {
        StreamKeySource keys(script);
        StreamDisplay display(transcript);
        Program program(keys, display, printer);
        result = runProgram(program);
    }
    std::fclose(transcript);
    ::close(script);

    require(result.outcome == RunOutcome::Finished || result.outcome == RunOutcome::InputEnded,
            "a run without signals ends normally, by a fatal report or by the end of its input");
    checkTranscript(std::string_view(transcriptBytes, transcriptSize));
    std::free(transcriptBytes);
    checkPrintout(printer);
    return 0;
}
