// The real binary in a pseudo-terminal under hostile conditions: a terminal that goes away
// without a hang-up signal, signals that end the process, messages written at the end, keys
// typed before the program started, and terminals that keep what they are sent as state.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "support/pty_terminal.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::reachNamePrompt;
using testing::typeMaterial;
using namespace std::chrono_literals;

PtyOptions environment(std::vector<std::string> extra = {})
{
    PtyOptions options;
    options.env = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "BRELKO42_PRINTER=/dev/null"};
    options.env.insert(options.env.end(), extra.begin(), extra.end());
    return options;
}

// Where the run waits when its terminal goes away.
struct VanishCase {
    const char* name;
    ::testing::AssertionResult (*reach)(PtyTerminal&);
};

const VanishCase kVanishCases[] = {
    {"the title",
     [](PtyTerminal& t) {
         return testing::walkRoad(t, {{"AISC Column Formula", ""}});
     }},
    {"the name prompt", reachNamePrompt},
    {"a yes/no question", typeMaterial},
};

TEST(TerminalGone, EndsTheRunAsAHangUpDoes)
{
    for (const VanishCase& c : kVanishCases) {
        PtyOptions options = environment();
        options.ownSession = true;
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(c.reach(t)) << c.name;
        t.closeTerminal();
        EXPECT_EQ(t.waitExit(3s), std::optional<int>(128 + SIGHUP)) << c.name;
    }
}

TEST(TerminalGone, PrinterIsClosedWithWhatItWasSent)
{
    const std::string printer = ::testing::TempDir() + "vanished_terminal_print.txt";
    std::remove(printer.c_str());
    PtyOptions options = environment({"BRELKO42_PRINTER=" + printer});
    options.ownSession = true;
    PtyTerminal t({BRELKO42_BINARY}, options);
    ASSERT_TRUE(testing::reachReviewMenu(t));
    t.type("P");
    t.pump();
    t.closeTerminal();
    EXPECT_EQ(t.waitExit(3s), std::optional<int>(128 + SIGHUP));
    EXPECT_NE(testing::readFile(printer).find("Column C-1"), std::string::npos) << testing::readFile(printer);
}

// The switch to the alternate screen for xterm-256color, and back.
constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";
// Alt sent as ESC and the key while the program runs, and xterm's own setting put back.
constexpr std::string_view kAltAsEscape = "\x1b[?1036h";
constexpr std::string_view kAltPutBack = "\x1b[?1036r";

struct EndingSignalCase {
    const char* name;
    int signo;
};

const EndingSignalCase kEndingSignals[] = {
    {"SIGQUIT", SIGQUIT},     {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM},
    {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGPWR", SIGPWR},   {"SIGRTMIN", SIGRTMIN},
    {"SIGSEGV", SIGSEGV},     {"SIGABRT", SIGABRT}, {"SIGBUS", SIGBUS},   {"SIGFPE", SIGFPE},
};

// Every signal whose default action ends the process: the terminal gets back its modes, the
// normal screen and the cursor, and the process ends by that signal.
TEST(EndingSignals, RestoreTheTerminalAndEndByTheSignal)
{
    // Signals that dump core would leave a file for each row.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    for (const EndingSignalCase& c : kEndingSignals) {
        PtyTerminal t({BRELKO42_BINARY}, environment());
        ASSERT_TRUE(reachNamePrompt(t)) << c.name;
        t.type("abc");
        t.pump(20ms);
        t.signal(c.signo);
        EXPECT_EQ(t.waitExit(3s), std::optional<int>(128 + c.signo)) << c.name;
        const std::string& output = t.rawOutput();
        const std::size_t entered = output.rfind(kEnterAlternate);
        ASSERT_NE(entered, std::string::npos) << c.name;
        EXPECT_NE(output.find(kLeaveAlternate, entered), std::string::npos) << c.name << ": left the alternate screen";
        EXPECT_NE(output.find(kAltPutBack, output.rfind(kAltAsEscape)), std::string::npos)
            << c.name << ": xterm's own setting of Alt back";
        EXPECT_EQ(t.slaveStty(), t.initialStty()) << c.name;
        EXPECT_TRUE(t.cursorVisible()) << c.name;
    }
}

// Keys typed while the program was still starting, before it set the terminal up, were read
// by the driver in its usual mode, which turns CR into LF; typed after, LF is Ctrl-Enter.
struct TypedAheadCase {
    const char* name;
    bool beforeStart;
    const char* keys;
    int row;
    const char* rowText;
};

const TypedAheadCase kTypedAheadCases[] = {
    {"Enter typed before the start answers the prompts", true, "xA36\r29000000\r36000\r", 20,
     "                    Are Values Correct ?  Y/N  ?"},
    {"a line typed before the start with its editing", true,
     "xA3X\x7f"
     "6\r",
     13, "                    Modulus of elasticity, E  ?"},
    {"LF typed after the start is still ignored", false, "A36\n29000000", 9, "               A3629000000"},
};

TEST(TypedAhead, BeforeTheStartLfIsEnter)
{
    for (const TypedAheadCase& c : kTypedAheadCases) {
        // The shell's pause keeps the terminal in its usual mode while the keys arrive.
        const std::string command = std::string("sleep 0.3; exec ") + BRELKO42_BINARY;
        PtyTerminal t({"/bin/sh", "-c", command}, environment());
        if (c.beforeStart) {
            t.type(c.keys);
        } else {
            ASSERT_TRUE(reachNamePrompt(t)) << c.name;
            t.type(c.keys);
        }
        EXPECT_TRUE(t.waitForRow(c.row, c.rowText)) << c.name << "\n" << t.screenText();
    }
}

// Behind tmux or screen the title is drawn in quadrant blocks, and nothing is asked of the
// terminal: a multiplexer keeps a query it does not know (tmux made the kitty one its pane
// title), and its answers would not be used.
struct MultiplexerCase {
    const char* name;
    const char* term;
    std::vector<std::string> env;
};

TEST(Multiplexers, AreSentNoQuery)
{
    const MultiplexerCase cases[] = {
        {"tmux", "tmux-256color", {}},
        {"screen", "screen-256color", {}},
        {"tmux under TERM=xterm-256color", "xterm-256color", {"TMUX=/tmp/tmux-0/default,1,0"}},
        {"screen under TERM=xterm-256color", "xterm-256color", {"STY=1.pts-0.host"}},
    };
    for (const MultiplexerCase& c : cases) {
        PtyOptions options = environment(c.env);
        options.term = c.term;
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(t.waitFor("Quennard,")) << c.name;
        t.pump(50ms);
        const std::string& output = t.rawOutput();
        for (const std::string_view query : {"\x1b_G", "\x1b[16t", "\x1b[c"})
            EXPECT_EQ(output.find(query), std::string::npos)
                << c.name << ": sent " << ::testing::PrintToString(std::string(query));
        EXPECT_NE(t.screenText().find("\u259A"), std::string::npos) << c.name << ": quadrant blocks\n"
                                                                    << t.screenText();
        t.type("x");
        EXPECT_TRUE(t.waitFor("Enter Material Name")) << c.name;
    }
}

}  // namespace
}  // namespace brelko
