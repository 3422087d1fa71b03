// The real binary in a tmux pane whose TERM names another terminal (xterm-256color, a common
// setting): the keys come as tmux sends them (Home as ESC [ 1 ~, Alt+y as ESC y), not as the
// entry says. tmux runs on a socket of its own with no configuration, each command bounded in
// time, and its server is ended whatever the test's outcome.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/process_run.hpp"

namespace brelko {
namespace {

using namespace std::chrono_literals;

constexpr int kNameRow = 9;
const std::string kPrompt(15, ' ');

class TmuxPane {
public:
    TmuxPane()
    {
        std::string folder = (std::filesystem::path(::testing::TempDir()) / "brelko42-tmux-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = folder;
        socket_ = folder_ + "/socket";
    }
    ~TmuxPane()
    {
        tmux({"kill-server"});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // The program in an 80 x 25 pane: the test's own environment, with what tmux adds (TMUX),
    // and TERM set over the one tmux gives its panes.
    testing::ProcessResult start(const std::string& term)
    {
        return tmux({"new-session", "-d", "-x", "80", "-y", "25", "--", "/usr/bin/env", "-u", "COLUMNS", "-u", "LINES",
                     "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=" + term, "BRELKO42_PRINTER=/dev/null", BRELKO42_BINARY});
    }
    void send(const std::vector<std::string>& keys)
    {
        std::vector<std::string> command{"send-keys", "-t", "0"};
        command.insert(command.end(), keys.begin(), keys.end());
        tmux(command);
    }
    // Literal text, not key names.
    void type(const std::string& text) { tmux({"send-keys", "-t", "0", "-l", text}); }
    std::vector<std::string> rows()
    {
        const std::string text = tmux({"capture-pane", "-p", "-t", "0"}).out;
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    std::string row(int number)
    {
        const std::vector<std::string> all = rows();
        return number <= static_cast<int>(all.size()) ? all[static_cast<std::size_t>(number - 1)] : std::string();
    }
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = 5s)
    {
        return waitUntil(
            [&] {
                for (const std::string& r : rows())
                    if (r.find(text) != std::string::npos) return true;
                return false;
            },
            limit);
    }
    bool waitForRow(int number, const std::string& text, std::chrono::milliseconds limit = 5s)
    {
        return waitUntil([&] { return row(number) == text; }, limit);
    }
    std::string screen()
    {
        std::string text;
        for (const std::string& r : rows()) text += r + "\n";
        return text;
    }

private:
    testing::ProcessResult tmux(std::vector<std::string> arguments)
    {
        std::vector<std::string> argv{"/usr/bin/tmux", "-S", socket_, "-f", "/dev/null"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return testing::runProcess(argv, "");
    }
    template <typename Condition>
    static bool waitUntil(Condition condition, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    std::string folder_;
    std::string socket_;
};

// Home and End as tmux sends them reach the line editor under TERM=xterm-256color, whose
// entry has other sequences for them; Alt+y types nothing at the name prompt, and Enter takes
// the line as it stands.
TEST(InTmux, HomeEndAndAltAsTmuxSendsThemUnderAnotherTerminalsEntry)
{
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/tmux")) << "tmux is one of the test packages of scripts/setup.sh";
    TmuxPane pane;
    const testing::ProcessResult started = pane.start("xterm-256color");
    ASSERT_EQ(started.status, 0) << started.err;
    ASSERT_TRUE(pane.waitFor("Written by Quennard, PE")) << pane.screen();
    pane.type("x");
    ASSERT_TRUE(pane.waitFor("Enter Material Name / Specification")) << pane.screen();
    pane.type("abcdef");
    ASSERT_TRUE(pane.waitForRow(kNameRow, kPrompt + "abcdef")) << pane.screen();
    pane.send({"Home"});
    pane.type("X");
    ASSERT_TRUE(pane.waitForRow(kNameRow, kPrompt + "Xbcdef")) << "Home, then X in overwrite mode\n" << pane.screen();
    pane.send({"End"});
    pane.type("Y");
    ASSERT_TRUE(pane.waitForRow(kNameRow, kPrompt + "XbcdefY")) << "End, then Y\n" << pane.screen();
    pane.send({"M-y"});
    pane.type("Z");
    ASSERT_TRUE(pane.waitForRow(kNameRow, kPrompt + "XbcdefYZ")) << "Alt+y typed nothing\n" << pane.screen();
    pane.send({"BSpace", "Enter"});
    ASSERT_TRUE(pane.waitFor("Modulus of elasticity")) << pane.screen();
    EXPECT_EQ(pane.row(kNameRow), kPrompt + "XbcdefY") << pane.screen();
}

}  // namespace
}  // namespace brelko
