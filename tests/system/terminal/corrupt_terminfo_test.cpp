// Terminfo entries with one byte changed, which ncurses sometimes reads into a crash while the
// program sets the terminal up: whatever happens, the terminal is given back as it was found,
// its modes and its normal screen. The changes are ones that crashed ncurses 6.4 here in about
// one start of three (found among random one-byte changes of xterm-256color), so each is
// started several times; a start that does not crash must leave the terminal as it was too.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/pty_terminal.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<fs::path> systemEntry(const std::string& name)
{
    for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
        const fs::path path = fs::path(folder) / name.substr(0, 1) / name;
        if (fs::exists(path)) return path;
    }
    return std::nullopt;
}

class TerminfoFolder {
public:
    TerminfoFolder()
    {
        char pattern[] = "/tmp/brelko42-terminfo-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
    }
    ~TerminfoFolder()
    {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }
    TerminfoFolder(const TerminfoFolder&) = delete;
    TerminfoFolder& operator=(const TerminfoFolder&) = delete;

    // The entry with the byte at `offset` made `value`, as TERMINFO=path() finds it.
    bool write(const std::string& entry, std::size_t offset, unsigned char value) const
    {
        if (offset >= entry.size()) return false;
        std::string changed = entry;
        changed[offset] = static_cast<char>(value);
        fs::create_directories(dir_ / "x");
        std::ofstream(dir_ / "x" / "xterm-256color", std::ios::binary) << changed;
        return true;
    }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

TEST(CorruptTerminfo, ACrashWhileTheTerminalIsSetUpGivesItBackAsItWasFound)
{
    const auto source = systemEntry("xterm-256color");
    if (!source) GTEST_SKIP() << "no xterm-256color entry";
    std::ifstream in(*source, std::ios::binary);
    const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        std::size_t offset;
        unsigned char value;
    } changes[] = {{2837, 141}, {2837, 150}, {2885, 35}, {2893, 212}};
    constexpr int kStarts = 5;
    int crashes = 0;
    for (int start = 0; start < kStarts * static_cast<int>(std::size(changes)); ++start) {
        const auto& change = changes[static_cast<std::size_t>(start) % std::size(changes)];
        const std::string name = "byte " + std::to_string(change.offset) + " = " + std::to_string(change.value);
        TerminfoFolder folder;
        ASSERT_TRUE(folder.write(entry, change.offset, change.value)) << name;
        testing::PtyOptions options;
        options.env = {"TERMINFO=" + folder.path().string(), "TERMINFO_DIRS", "BRELKO42_PRINTER=/dev/null"};
        testing::PtyTerminal t({BRELKO42_BINARY}, options);
        t.pump(300ms);
        std::optional<int> exit = t.waitExit(0ms);
        if (!exit) {
            t.signal(SIGTERM);
            exit = t.waitExit(5s);
        }
        ASSERT_TRUE(exit.has_value()) << name;
        if (*exit >= 128 && *exit != 128 + SIGTERM) ++crashes;
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << name << ", ended with " << *exit;
        const std::string& output = t.rawOutput();
        const std::size_t entered = output.rfind("\x1b[?1049h");
        if (entered != std::string::npos) {
            EXPECT_NE(output.find("\x1b[?1049l", entered), std::string::npos)
                << name << ", ended with " << *exit << ": the alternate screen is left";
        }
    }
    RecordProperty("crashes", crashes);
}

}  // namespace
}  // namespace brelko
