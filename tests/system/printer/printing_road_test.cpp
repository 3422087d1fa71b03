// Printer destinations through the whole program: every failure ends the run with its
// report line and status 0, what was printed before stays printed, and a file is appended to.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "support/process_run.hpp"
#include "support/scripted_console.hpp"
#include "support/test_files.hpp"
#include "support/unprivileged_run.hpp"

namespace brelko {
namespace {

using testing::readFile;

namespace fs = std::filesystem;
using testing::runProcess;

// Title, material, a single column, P, P, E, 2: two printings.
const std::string kScript = " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\nP\nE\n2\n";

// The two file tests below compare raw bytes, so the golden text goes through withCrLf first,
// which gives it the line ends of the printed file.
std::string goldenWithCrLf(const std::string& name) { return testing::withCrLf(testing::readGolden(name)); }

TEST(PrintingRoad, FailuresEndTheRunWithTheirReportLine)
{
    const fs::path dir = fs::path(::testing::TempDir()) / "brelko42-printing";
    // An existing folder is no error here, so the test can run again in the same temporary
    // directory. The subfolder "missing" is deliberately not created, and the folder's own path
    // serves as the case of a destination that is a directory.
    fs::create_directories(dir);
    const struct {
        const char* name;
        std::string setting;
        const char* report;
    } cases[] = {
        {"missing directory", (dir / "missing" / "out.txt").string(),
         "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"a directory", dir.string(), "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"an empty setting", "", "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"blanks only", "   ", "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"10,000 characters", std::string(10000, 'p'), "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"a disk that is full", "/dev/full", "Out of paper in module BRELKO42 at address 1B42:0756"},
        {"a queue name with a slash", "lp:bad/name", "Device unavailable in module BRELKO42 at address 1B42:0734"},
        {"a shell command as queue", "lp:x;touch " + (dir / "ran").string(),
         "Device unavailable in module BRELKO42 at address 1B42:0734"},
    };
    for (const auto& c : cases) {
        // The script continues with a second P, E and 2 after the first printing, so a run that
        // carried on after the failure would have input to do so.
        const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + c.setting});
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.err;
        // The newlines on both sides require the report to be a whole line, not a part of another
        // one.
        EXPECT_NE(result.out.find("\n" + std::string(c.report) + "\n"), std::string::npos) << c.name;
        EXPECT_EQ(result.out.find("End"), std::string::npos) << c.name << ": the run ended at the failure";
    }
    EXPECT_FALSE(fs::exists(dir / "ran")) << "nothing of the setting is run as a command";
}

// Root writes into any directory, so the program runs as a user without privileges; the
// directory may be searched by anyone and written by no one.
TEST(PrintingRoad, NoWritePermissionIsDeviceUnavailable)
{
    const std::string report = "Device unavailable in module BRELKO42 at address 1B42:0734";
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string pattern = ::testing::TempDir() + "brelko42-readonly-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "out.txt";
    // mkdtemp creates the folder with access for its owner alone. Read and search are opened to
    // all, so that the missing write permission is what stops the other user, not an unreachable
    // path.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // The lambda condenses the run into one string, such as "status 0, reported", and the
    // expectations stay outside it. An empty optional means that there was no user to switch to.
    const std::optional<std::string> outcome = testing::runUnprivileged([&] {
        const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + file.string()});
        const bool reported = result.out.find("\n" + report + "\n") != std::string::npos;
        return "status " + std::to_string(result.status) + (reported ? ", reported" : ", not reported:\n" + result.out);
    });
    // Write permission has to come back before remove_all, which could not delete an entry from a
    // read-only folder when run by an ordinary user.
    fs::permissions(dir, fs::perms::owner_all);
    const bool written = fs::exists(file);
    fs::remove_all(dir);
    // GTEST_SKIP returns from the test, so it stands after the cleanup and a skipped run leaves no
    // folder behind.
    if (!outcome) GTEST_SKIP() << "running as root and no user \"nobody\" to drop to, so root would write anyway";
    EXPECT_EQ(*outcome, "status 0, reported");
    EXPECT_FALSE(written);
}

TEST(PrintingRoad, FileIsAppendedToInEveryRun)
{
    const fs::path file = fs::path(::testing::TempDir()) / "brelko42-two-runs.txt";
    // Since runs append, a file left by an earlier execution would put extra bytes in front of the
    // expected ones.
    fs::remove(file);
    {
        // The inner scope closes the stream, so its 16 bytes are on disk before the program opens
        // the file.
        std::ofstream earlier(file, std::ios::binary);
        earlier << "printed before\r\n";
    }
    for (int run = 0; run < 2; ++run) {
        const auto result = runProcess({BRELKO42_BINARY}, kScript, {"BRELKO42_PRINTER=" + file.string()});
        ASSERT_EQ(result.status, 0) << result.err;
    }
    const std::string once = goldenWithCrLf("report_first_then_again.txt");
    EXPECT_TRUE(readFile(file.string()) == "printed before\r\n" + once + once)
        << "both runs' bytes, in order, after the old ones";
}

TEST(PrintingRoad, BytesBeforeAFailureStayInTheFile)
{
    // The file may not grow past 100 bytes: the write of byte 101 fails, and the 100 bytes
    // before it are what the file holds.
    const fs::path file = fs::path(::testing::TempDir()) / "brelko42-limited.txt";
    fs::remove(file);
    // prlimit sets the limit on itself and then executes the program, which inherits it. Writing
    // past the limit raises SIGXFSZ, whose default action kills the process, so status 0 also
    // shows that the signal did not end the run.
    const auto result = runProcess({"/usr/bin/prlimit", "--fsize=100", BRELKO42_BINARY}, kScript,
                                   {"BRELKO42_PRINTER=" + file.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\nDevice I/O error in module BRELKO42 at address 1B42:0756\n"), std::string::npos);
    // The cut is made after the CR LF conversion, because the limit counts bytes as written and
    // each CR takes one of the 100.
    EXPECT_EQ(readFile(file.string()), goldenWithCrLf("report_first_then_again.txt").substr(0, 100));
}

}  // namespace
}  // namespace brelko
