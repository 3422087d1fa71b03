// Printer destinations through the whole program: every failure ends the run with its
// report line and status 0, what was printed before stays printed, and a file is appended to.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/process_run.hpp"
#include "support/scripted_console.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;
using testing::runProcess;

// Title, material, a single column, P, P, E, 2: two printings.
const std::string kScript = " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\nP\nE\n2\n";

// Reads in binary so that CR LF pairs are compared as they are. A file that cannot be opened gives
// an empty string, which then fails the caller's comparison.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts a CR before each LF: "a\nb\n" becomes "a\r\nb\r\n". The golden file must hold bare LFs, as
// an existing CR would be doubled.
std::string goldenWithCrLf(const std::string& name)
{
    std::string out;
    for (char c : testing::readGolden(name)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The address in the report tells where the run failed: 0734 for a destination that could not be
// opened, 0756 for a failed write. /dev/full is the one row that gets as far as writing, since it
// opens normally and refuses the bytes with "no space left".
TEST(PrintingRoad, FailuresEndTheRunWithTheirReportLine)
{
    const fs::path dir = fs::path(::testing::TempDir()) / "brelko42-printing";
    fs::create_directories(dir);
    const struct {
        const char* name;
        std::string setting;
        const char* report;
    } cases[] = {
        {"missing directory", (dir / "missing" / "out.txt").string(), "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"a directory", dir.string(), "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"an empty setting", "", "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"blanks only", "   ", "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"10,000 characters", std::string(10000, 'p'), "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"a disk that is full", "/dev/full", "Out of paper in module BRELKO42 at address 1B42:0756"},
        {"a queue name with a slash", "lp:bad/name", "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"a shell command as queue", "lp:x;touch " + (dir / "ran").string(), "Device unavailable in module BRELKO42 at address 1B42:0734"},
    };
    for (const auto& c : cases) {
        const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + c.setting});
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.err;
        EXPECT_NE(result.out.find("\n" + std::string(c.report) + "\n"), std::string::npos) << c.name;
        EXPECT_EQ(result.out.find("End"), std::string::npos) << c.name << ": the run ended at the failure";
    }
    // A shell given the last row's setting would run touch and create this file.
    EXPECT_FALSE(fs::exists(dir / "ran")) << "nothing of the setting is run as a command";
}

TEST(PrintingRoad, NoWritePermissionIsDeviceUnavailable)
{
    // Permission bits do not stop root, so the open would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    const fs::path dir = fs::path(::testing::TempDir()) / "brelko42-readonly";
    fs::create_directories(dir);
    // Read and execute let the directory be entered, but without write permission no file can be
    // created in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + (dir / "out.txt").string()});
    // Restored before the check, so that the directory can be used and removed again whatever the
    // result.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_NE(result.out.find("Device unavailable in module BRELKO42 at address 1B42:0734"), std::string::npos);
}

TEST(PrintingRoad, FileIsAppendedToInEveryRun)
{
    const fs::path file = fs::path(::testing::TempDir()) / "brelko42-two-runs.txt";
    // A file left by an earlier test run would add its bytes to the comparison.
    fs::remove(file);
    {
        // The inner block closes the stream, which puts its bytes in the file before the program
        // appends its own.
        std::ofstream earlier(file, std::ios::binary);
        earlier << "printed before\r\n";
    }
    for (int run = 0; run < 2; ++run) {
        const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + file.string()});
        ASSERT_EQ(result.status, 0) << result.err;
    }
    const std::string once = goldenWithCrLf("report_first_then_again.txt");
    // Compared inside EXPECT_TRUE, so a mismatch does not print both long reports.
    EXPECT_TRUE(readFile(file) == "printed before\r\n" + once + once) << "both runs' bytes, in order, after the old ones";
}

TEST(PrintingRoad, BytesBeforeAFailureStayInTheFile)
{
    // A FIFO whose reader stops after a few bytes: the run fails while writing, and every
    // byte it sent before is what the reader got.
    const fs::path fifo = fs::path(::testing::TempDir()) / "brelko42-fifo";
    // mkfifo fails if the name already exists.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader must be a separate process started before the run: opening a FIFO for reading
    // blocks until the writer opens it.
    const pid_t reader = ::fork();
    if (reader == 0) {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[100];
        std::size_t got = 0;
        // A read from a pipe may return fewer bytes than asked for, so the loop collects until it
        // has 100 or the writer closes.
        while (got < 100) {
            const ssize_t n = ::read(fd, buffer + got, 100 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        const fs::path copy = fs::path(fifo.string() + ".got");
        // The temporary stream is destroyed at the end of this statement, which writes the file
        // out. That matters because _exit runs no destructors. Leaving the process also closes the
        // FIFO, and that makes the program's next write fail.
        std::ofstream(copy, std::ios::binary).write(buffer, static_cast<std::streamsize>(got));
        ::_exit(0);
    }
    const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + fifo.string()});
    ::waitpid(reader, nullptr, 0);
    EXPECT_EQ(result.status, 0);
    // On a mismatch only the last 800 characters of the output are shown, where the report line
    // would be.
    EXPECT_NE(result.out.find("Device I/O error in module BRELKO42 at address 1B42:0756"), std::string::npos)
        << result.out.substr(result.out.size() > 800 ? result.out.size() - 800 : 0);
    // The child has been waited for, so its copy is complete. It must be exactly the first 100
    // bytes of the report.
    EXPECT_EQ(readFile(fifo.string() + ".got"), goldenWithCrLf("report_first_then_again.txt").substr(0, 100));
}

}  // namespace
}  // namespace brelko
