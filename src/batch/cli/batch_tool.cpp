// From the command line to the answer on standard output, or a schedule streamed through.
#include "batch/cli/batch_tool.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "batch/batch_answer.hpp"
#include "batch/cli/command_line.hpp"
#include "batch/cli/schedule_stream.hpp"
#include "batch/option_values.hpp"

namespace brelko {

namespace {

// The command line read, or the refusal as the whole answer.
std::optional<BatchRequest> readCommandLine(int argc, const char* const* argv, BatchAnswer& answer)
{
    try {
        CommandLine commandLine = parseCommandLine(argc, argv);
        // Help and the version are answers, not refusals: their text goes to standard output with
        // status 0, and the empty request makes runBatchTool write the answer as it stands.
        if (!commandLine.request) answer = {0, commandLine.reply, ""};
        return commandLine.request;
    } catch (const UsageError& refusal) {
        answer = {kBatchRefused, "", kBatchPrefix + refusal.message + "\n" + std::string(usageText())};
        return std::nullopt;
    }
}

int writeAnswer(const BatchAnswer& answer)
{
    std::fwrite(answer.err.data(), 1, answer.err.size(), stderr);
    std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
    // fwrite may leave text in the buffer, so a full disk can show first at the flush; ferror also
    // catches a failure of the fwrite itself.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%scannot write standard output: %s\n", kBatchPrefix, std::strerror(errno));
        return kBatchFailed;
    }
    return answer.status;
}

}  // namespace

int runBatchTool(int argc, const char* const* argv)
{
    BatchAnswer answer;
    const std::optional<BatchRequest> request = readCommandLine(argc, argv, answer);
    // A schedule bypasses BatchAnswer, since streamSchedule writes its own rows and messages and
    // returns the exit status.
    if (request && request->command == BatchCommand::Schedule) return streamSchedule(*request);
    return writeAnswer(request ? answerRequest(*request) : answer);
}

}  // namespace brelko
