// From the command line to the answer on standard output.
#include "batch/cli/batch_tool.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/batch_answer.hpp"
#include "batch/cli/command_line.hpp"
#include "batch/option_values.hpp"

namespace brelko {

BatchAnswer answerCommandLine(int argc, const char* const* argv)
{
    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(argc, argv);
    } catch (const UsageError& refusal) {
        return {kBatchRefused, "", kBatchPrefix + refusal.message + "\n" + std::string(usageText())};
    }
    if (!commandLine.request) return {0, commandLine.reply, ""};
    return answerRequest(*commandLine.request);
}

int runBatchTool(int argc, const char* const* argv)
{
    const BatchAnswer answer = answerCommandLine(argc, argv);
    std::fwrite(answer.err.data(), 1, answer.err.size(), stderr);
    std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%scannot write standard output: %s\n", kBatchPrefix, std::strerror(errno));
        return kBatchFailed;
    }
    return answer.status;
}

}  // namespace brelko
