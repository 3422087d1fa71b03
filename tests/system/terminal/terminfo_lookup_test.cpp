// Where the real binary finds its terminal's description: the terminfo library is linked into
// the program, so these runs prove that its search still follows TERMINFO, TERMINFO_DIRS and
// ~/.terminfo, and the system folders of ncurses-base (/lib/terminfo) and ncurses-term
// (/usr/share/terminfo).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/pty_terminal.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;
using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

// A name no system folder holds, described as xterm-256color with its extended keys.
constexpr const char* kPrivateTerm = "brelko42-private";
constexpr const char* kRefusal = "this terminal cannot be used (check TERM)";
constexpr const char* kLineNotice = "this terminal cannot move its cursor";

// A fresh folder holding the compiled private entry under `inside` (a terminfo tree).
fs::path privateTerminfo(const std::string& testName, const fs::path& inside)
{
    std::string pattern = ::testing::TempDir() + "brelko42-terminfo-" + testName + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const fs::path dir(pattern);
    const fs::path source = dir / "private.src";
    std::ofstream(source) << kPrivateTerm << "|terminal known only to this test,\n\tuse=xterm-256color,\n";
    fs::create_directories(dir / inside);
    const testing::ProcessResult compiled =
        testing::runProcess({"/usr/bin/tic", "-x", "-o", (dir / inside).string(), source.string()}, "");
    if (compiled.status != 0) throw std::runtime_error("tic failed: " + compiled.err);
    return dir;
}

// Runs the program under `term` and tells what it did with it: "full screen" when the
// material prompt stands on its row of the screen, else the output that shows why not.
std::string outcome(const std::string& term, const std::vector<std::string>& env)
{
    PtyOptions options;
    options.term = term;
    options.env = env;
    options.env.push_back("BRELKO42_PRINTER=/dev/null");
    PtyTerminal t({BRELKO42_BINARY}, options);
    if (!t.waitFor("AISC Column Formula", 3s)) return "no title: " + t.rawOutput();
    t.type("x");
    if (!t.waitForRow(7, "               Enter Material Name / Specification")) return "no prompt: " + t.rawOutput();
    if (t.rawOutput().find(kLineNotice) != std::string::npos) return "line by line";
    t.signal(SIGTERM);
    t.waitExit();
    return "full screen";
}

struct SearchCase {
    const char* name;
    fs::path inside;                    // where in the private folder the entry is compiled
    std::vector<std::string> settings;  // NAME=VALUE, DIR in a value standing for the private folder
};

std::vector<std::string> withFolder(const std::vector<std::string>& settings, const fs::path& dir)
{
    std::vector<std::string> env;
    for (const std::string& entry : settings) {
        const std::size_t equals = entry.find('=');
        std::string value = entry.substr(equals + 1);
        for (std::size_t at = value.find("DIR"); at != std::string::npos;
             at = value.find("DIR", at + dir.string().size()))
            value.replace(at, 3, dir.string());
        env.push_back(entry.substr(0, equals + 1) + value);
    }
    return env;
}

TEST(TerminfoLookup, PrivateEntryIsFoundThroughEachVariableAndNotWithout)
{
    const SearchCase cases[] = {
        {"TERMINFO", "db", {"TERMINFO=DIR/db", "HOME=DIR"}},
        {"TERMINFO_DIRS alone", "db", {"TERMINFO_DIRS=DIR/db", "HOME=DIR"}},
        {"TERMINFO_DIRS second of three", "db", {"TERMINFO_DIRS=DIR/none:DIR/db:/lib/terminfo", "HOME=DIR"}},
        {"~/.terminfo", ".terminfo", {"HOME=DIR"}},
    };
    for (const SearchCase& c : cases) {
        const fs::path dir = privateTerminfo("case", c.inside);
        EXPECT_EQ(outcome(kPrivateTerm, withFolder(c.settings, dir)), "full screen") << c.name;
        // The same folder unnamed: the entry is nowhere else, so the terminal is refused.
        PtyOptions options;
        options.term = kPrivateTerm;
        options.env = {"HOME=" + (dir / "elsewhere").string(), "BRELKO42_PRINTER=/dev/null"};
        PtyTerminal t({BRELKO42_BINARY}, options);
        EXPECT_EQ(t.waitExit(), std::optional<int>(2)) << c.name << ": without the variable";
        EXPECT_NE(t.rawOutput().find(kRefusal), std::string::npos) << c.name << ": without the variable\n"
                                                                   << t.rawOutput();
        fs::remove_all(dir);
    }
}

// Entries of the system folders, each only in the folder named, found with no variable set.
TEST(TerminfoLookup, SystemFoldersOfBothPackagesAreSearched)
{
    struct SystemCase {
        const char* term;
        const char* folder;
    };
    const SystemCase cases[] = {
        {"linux", "/lib/terminfo"},
        {"xterm", "/lib/terminfo"},
        {"screen-256color", "/lib/terminfo"},
        {"tmux-256color", "/lib/terminfo"},
        {"putty-256color", "/usr/share/terminfo"},
        {"st-256color", "/usr/share/terminfo"},
    };
    const std::vector<std::string> folders = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    for (const SystemCase& c : cases) {
        for (const std::string& folder : folders) {
            const fs::path entry = fs::path(folder) / std::string(1, c.term[0]) / c.term;
            ASSERT_EQ(fs::exists(entry), folder == c.folder) << entry << " (ncurses-base and ncurses-term installed?)";
        }
        EXPECT_EQ(outcome(c.term, {"HOME=/nonexistent"}), "full screen") << "TERM=" << c.term;
    }
}

}  // namespace
}  // namespace brelko
