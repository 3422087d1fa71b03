// Standard descriptors closed when the program starts are opened again on /dev/null, each the
// way it is used (input for reading, output and error for writing) and each where it was, so
// that no file the program opens later takes its place. The shell closes them before it
// starts the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process_run.hpp"

namespace brelko {
namespace {

using testing::ProcessResult;
using testing::runProcess;

const std::vector<std::string> kEnvironment = {
    "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=dumb", "BRELKO42_PRINTER=/dev/null", "COLUMNS", "LINES"};

// The program run by the shell with `redirections` in front of it.
ProcessResult runWith(const std::string& redirections, const std::vector<std::string>& arguments,
                      const std::string& input = "")
{
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + redirections, BRELKO42_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, input, kEnvironment);
}

const std::vector<std::string> kTable = {"table", "-E", "29000", "--Fy", "36", "--from", "1", "--to", "3"};

TEST(ClosedStandardStreams, AreOpenedAgainForTheirOwnUse)
{
    const ProcessResult reference = runWith("", kTable);
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_FALSE(reference.out.empty());
    const struct {
        const char* name;
        std::string redirections;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"batch, standard output closed", ">&-", kTable, 0, "", ""},
        {"batch, standard input closed", "<&-", kTable, 0, reference.out, ""},
        {"batch, standard input and output closed", "<&- >&-", kTable, 0, "", ""},
        {"batch, standard output and error closed", ">&- 2>&-", kTable, 0, "", ""},
        {"stream mode, standard input closed: its end at once",
         "<&-",
         {},
         1,
         "",
         "brelko42: input ended before the program finished\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = runWith(c.redirections, c.arguments);
        EXPECT_FALSE(result.killedAtLimit) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
        EXPECT_EQ(result.err, c.err) << c.name;
        if (c.arguments.empty()) continue;  // the stream mode's transcript is not looked at
        EXPECT_EQ(result.out, c.out) << c.name;
    }
}

}  // namespace
}  // namespace brelko
