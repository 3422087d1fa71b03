// The pseudo-terminal harness checked against ordinary system programs: what the screen shows,
// the queries libvterm answers, keys, resizing, exit statuses and the pty's modes.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/pty_terminal.hpp"

namespace brelko::testing {
namespace {

using std::chrono::milliseconds;

std::vector<std::string> shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

// Only the size is set; the other options keep their defaults.
PtyOptions sized(int rows, int cols)
{
    PtyOptions options;
    options.rows = rows;
    options.cols = cols;
    return options;
}

// Rows and columns count from 1, and cursor is {row, column}. The row text is expected without the
// blanks that fill the row to its right edge.
struct ScreenCase {
    const char* name;
    const char* script;
    int row;
    const char* rowText;
    std::pair<int, int> cursor;
    bool cursorVisible;
};

// The raw strings leave the escapes for the shell's printf to decode. At the right margin, a and b
// take columns 79 and 80, and cd wraps to row 2, leaving the cursor at column 3. Thirty lines,
// each with a newline, need 31 rows; on 25 the screen scrolls by six, so row 1 shows line7, row 24
// line30, and the cursor is on row 25. tput cup counts from 0, so 4 9 is row 5, column 10. The
// sleeps make a sequence arrive in separate reads.
const ScreenCase kScreenCases[] = {
    {"text placed by CUP", R"(printf '\033[5;10Hhello')", 5, "         hello", {5, 15}, true},
    {"wrap at the right margin", R"(printf '\033[2J\033[1;79Habcd')", 2, "cd", {2, 3}, true},
    {"double-width character", R"(printf '\033[3;1H\344\270\255x')", 3, "\u4e2dx", {3, 4}, true},
    {"scrolling past the last row",
     R"(i=1; while [ $i -le 30 ]; do echo line$i; i=$((i+1)); done)",
     24,
     "line30",
     {25, 1},
     true},
    {"first row after scrolling",
     R"(i=1; while [ $i -le 30 ]; do echo line$i; i=$((i+1)); done)",
     1,
     "line7",
     {25, 1},
     true},
    {"hidden cursor", R"(printf 'x\033[?25l')", 1, "x", {1, 2}, false},
    {"cursor shown again", R"(printf '\033[?25lx\033[?25h')", 1, "x", {1, 2}, true},
    {"position through terminfo", "tput cup 4 9; printf hello", 5, "         hello", {5, 15}, true},
    {"cursor hidden through terminfo", "printf x; tput civis", 1, "x", {1, 2}, false},
    {"main screen back after the alternate one",
     "printf main; tput smcup; printf alt; tput rmcup",
     1,
     "main",
     {1, 5},
     true},
    {"APC string not drawn", R"(printf 'a\033_Gi=31,a=q;AAAA\033\\b')", 1, "ab", {1, 3}, true},
    {"APC string split across reads",
     R"(printf 'a\033'; sleep 0.05; printf '_Gq\033'; sleep 0.05; printf '\\b')",
     1,
     "ab",
     {1, 3},
     true},
    {"ESC held at the end of a read", R"(printf 'a\033'; sleep 0.05; printf '[5;1Hb')", 5, "b", {5, 2}, true},
    {"DCS string not drawn", R"(printf 'a\033P0;1q#0~-\033\\b')", 1, "ab", {1, 3}, true},
};

TEST(PtyTerminal, ScreenAfterOutput)
{
    for (const ScreenCase& c : kScreenCases) {
        SCOPED_TRACE(c.name);
        PtyTerminal terminal(shell(c.script));
        // Waiting for the exit first means the screen is examined after all of the child's output.
        ASSERT_EQ(terminal.waitExit(), 0);
        EXPECT_EQ(terminal.row(c.row), c.rowText);
        EXPECT_EQ(terminal.cursor(), c.cursor);
        EXPECT_EQ(terminal.cursorVisible(), c.cursorVisible);
        EXPECT_EQ(terminal.screen().size(), 25u);
    }
}

TEST(PtyTerminal, RawOutputKeepsEveryByte)
{
    PtyTerminal terminal(shell(R"(printf 'a\033P0;1q#0~-\033\\b\033_Gq\033\\c')"));
    ASSERT_EQ(terminal.waitExit(), 0);
    // Here the compiler decodes the escapes that printf decodes in the child, so both sides are
    // the same bytes, including the strings the screen leaves out. There is no newline in them, as
    // the pty would send it as two bytes.
    EXPECT_EQ(terminal.rawOutput(), "a\033P0;1q#0~-\033\\b\033_Gq\033\\c");
    EXPECT_EQ(terminal.bytesReceived(), terminal.rawOutput().size());
}

// Much more than the pty buffers hold, so that some is still unread when the child ends.
TEST(PtyTerminal, OutputLeftWhenTheChildEndsIsRead)
{
    PtyTerminal terminal(shell("head -c 200000 /dev/zero | tr '\\0' x"));
    ASSERT_EQ(terminal.waitExit(), 0);
    EXPECT_EQ(terminal.bytesReceived(), 200000u);
    // 200000 characters fill exactly 2500 rows of 80, so the last row is full. The cursor does not
    // wrap until another character comes, so row 25 is not blank.
    EXPECT_EQ(terminal.row(25), std::string(80, 'x'));
}

TEST(PtyTerminal, ScreenTextDropsTrailingEmptyRows)
{
    PtyTerminal terminal(shell(R"(printf 'one\n\nthree  \n')"));
    ASSERT_EQ(terminal.waitExit(), 0);
    // The empty row between the words stays; the blanks after "three" and the empty rows below it
    // go.
    EXPECT_EQ(terminal.screenText(), "one\n\nthree");
}

// The child reads exactly the reply's length in raw mode and shows it with ESC spelt "E".
struct QueryCase {
    const char* name;
    const char* query;
    std::string reply;
};

TEST(PtyTerminal, QueriesAnsweredByTheEmulator)
{
    const QueryCase cases[] = {
        {"primary device attributes (DA1)", R"(\033[c)", "E[?1;2c"},
        {"cursor position report", R"(\033[5;10H\033[6n)", "E[5;10R"},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Raw mode comes before the query, so that the reply is neither echoed nor held back until
        // a newline. The count fits because the "E" in the expected text stands for one ESC byte:
        // "E[5;10R" is 7 characters, and 7 bytes are read. A reply shorter than expected would
        // leave dd waiting, and waitFor would fail.
        PtyTerminal terminal(shell("stty raw -echo; printf '" + std::string(c.query) +
                                   "'; r=$(dd bs=1 count=" + std::to_string(c.reply.size()) +
                                   " 2>/dev/null); stty sane; printf 'reply=%s\\n' \"$r\" | tr '\\033' E"));
        EXPECT_TRUE(terminal.waitFor("reply=" + c.reply)) << terminal.screenText();
        EXPECT_EQ(terminal.waitExit(), 0);
    }
}

TEST(PtyTerminal, TypedLineReachesTheChild)
{
    PtyTerminal terminal(shell(R"(echo ready; read line; echo "got:$line")"));
    ASSERT_TRUE(terminal.waitFor("ready"));
    // Enter sends a carriage return, which the terminal's line mode turns into the newline that
    // ends the shell's read.
    terminal.type("abc\r");
    EXPECT_TRUE(terminal.waitFor("got:abc")) << terminal.screenText();
    EXPECT_EQ(terminal.waitExit(), 0);
}

// Far more than the pty buffers hold, copied back by the child while it is typed: unless the
// output is read meanwhile, the child blocks writing and stops taking keys.
TEST(PtyTerminal, TypingMoreThanThePtyHoldsWhileTheChildCopiesItBack)
{
    constexpr std::size_t kTyped = 200000;
    // Raw mode lifts the limit on the length of an input line, and with echo off each x comes back
    // only once, from head. "ready" is shown after stty, so typing starts with both in force.
    PtyTerminal terminal(shell("stty raw -echo; echo ready; head -c " + std::to_string(kTyped)));
    ASSERT_TRUE(terminal.waitFor("ready"));
    terminal.type(std::string(kTyped, 'x'));
    ASSERT_EQ(terminal.waitExit(), 0);
    const std::string& output = terminal.rawOutput();
    // Only the x's are counted, since the output also holds the "ready" line.
    EXPECT_EQ(static_cast<std::size_t>(std::count(output.begin(), output.end(), 'x')), kTyped);
}

TEST(PtyTerminal, ResizeReachesTheChildAsSigwinch)
{
    // The shell runs a trap only after its current command ends, so the loop sleeps in short
    // steps. It never exits, so the test does not wait for an exit.
    PtyTerminal terminal(shell(R"(trap 'stty size' WINCH; stty size; while :; do sleep 0.05; done)"));
    // The first size is printed after the trap is set, so once it shows, a resize cannot come too
    // early.
    ASSERT_TRUE(terminal.waitForRow(1, "25 80", std::chrono::seconds(5))) << terminal.screenText();
    terminal.resize(30, 100);
    EXPECT_TRUE(terminal.waitForRow(2, "30 100", std::chrono::seconds(5))) << terminal.screenText();
    EXPECT_EQ(terminal.screen().size(), 30u);
}

TEST(PtyTerminal, ChildSeesTermAndExtraEnvironment)
{
    PtyOptions options;
    options.term = "screen";
    // COLUMNS given by a test does reach the child, and tput believes it over the real width of
    // the pty.
    options.env = {"BRELKO_PTY_PROBE=seen", "COLUMNS=7"};
    PtyTerminal terminal(shell(R"(echo "$TERM $BRELKO_PTY_PROBE $COLUMNS"; tput cols)"), options);
    ASSERT_EQ(terminal.waitExit(), 0);
    EXPECT_EQ(terminal.row(1), "screen seen 7");
    EXPECT_EQ(terminal.row(2), "7");
}

// What the shell running the tests has set never reaches the program; what a test chooses does.
struct EnvironmentCase {
    const char* name;
    // "NAME=value" sets a variable; a bare "NAME" leaves it unset, even where the harness has a
    // default, as the LANG and LC_ALL case shows.
    std::vector<std::string> chosen;
    const char* seen;  // LANG LC_ALL LC_CTYPE BRELKO42_PRINTER LINES TERM
};

const EnvironmentCase kEnvironmentCases[] = {
    {"nothing chosen", {}, "C.UTF-8 C.UTF-8 - - - vt100"},
    {"the locale left unset", {"LANG", "LC_ALL"}, "- - - - - vt100"},
    {"a locale and a printer chosen", {"LC_ALL=C", "BRELKO42_PRINTER=/dev/null"}, "C.UTF-8 C - /dev/null - vt100"},
    {"the size chosen", {"LINES=30"}, "C.UTF-8 C.UTF-8 - - 30 vt100"},
};

TEST(PtyTerminal, ChildEnvironmentIsTheTestsChoiceNotTheShells)
{
    // None of these values occurs in an expected row, so one that leaks through is bound to show.
    const char* const kInherited[][2] = {
        {"LANG", "de_DE.ISO-8859-1"},           {"LC_ALL", "fr_FR"}, {"LC_CTYPE", "POSIX"},
        {"BRELKO42_PRINTER", "/tmp/inherited"}, {"LINES", "3"},      {"TERM", "linux"}};
    for (const auto& variable : kInherited) ::setenv(variable[0], variable[1], 1);
    const std::string script =
        R"(echo "${LANG:--} ${LC_ALL:--} ${LC_CTYPE:--} ${BRELKO42_PRINTER:--} ${LINES:--} ${TERM:--}")";
    for (const EnvironmentCase& c : kEnvironmentCases) {
        PtyOptions options;
        options.term = "vt100";
        options.env = c.chosen;
        PtyTerminal terminal(shell(script), options);
        ASSERT_EQ(terminal.waitExit(), 0) << c.name;
        EXPECT_EQ(terminal.row(1), c.seen) << c.name << ": in a pseudo-terminal";
        std::vector<std::string> chosen = c.chosen;
        // Through pipes, TERM is passed as one more choice, so that the same expected row holds
        // for both ways of running the child.
        chosen.push_back("TERM=vt100");
        const ProcessResult piped = runProcess(shell(script), "", chosen);
        EXPECT_EQ(piped.out, std::string(c.seen) + "\n") << c.name << ": through pipes";
    }
    for (const auto& variable : kInherited) ::unsetenv(variable[0]);
}

TEST(PtyTerminal, InheritedColumnsDoNotPinTheSize)
{
    setenv("COLUMNS", "7", 1);
    PtyTerminal terminal(shell("tput cols"), sized(25, 132));
    // The child has its own copy of the environment once it is started, so the variable can go
    // before the exit is awaited.
    unsetenv("COLUMNS");
    ASSERT_EQ(terminal.waitExit(), 0);
    EXPECT_EQ(terminal.row(1), "132");
}

// A signalSent of 0 sends nothing. The status follows the shell's convention: the exit code
// itself, 128 plus the signal number for a death by signal (SIGTERM, 15, gives 143), and 127 for a
// program that cannot be run.
struct ExitCase {
    const char* name;
    std::vector<std::string> argv;
    int signalSent;
    int status;
};

TEST(PtyTerminal, ExitStatus)
{
    const ExitCase cases[] = {
        {"exit code", shell("exit 3"), 0, 3},
        {"killed by its own signal", shell("kill -TERM $$"), 0, 128 + SIGTERM},
        {"signal sent by the harness", shell("echo ready; exec sleep 10"), SIGTERM, 128 + SIGTERM},
        {"SIGINT sent by the harness", shell("echo ready; exec sleep 10"), SIGINT, 128 + SIGINT},
        {"program that cannot be run", {"/nonexistent/program"}, 0, 127},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtyTerminal terminal(c.argv);
        if (c.signalSent != 0) {
            // Seeing "ready" proves the child is running before the signal goes out.
            ASSERT_TRUE(terminal.waitFor("ready"));
            terminal.signal(c.signalSent);
        }
        EXPECT_EQ(terminal.waitExit(), c.status);
    }
}

TEST(PtyTerminal, WaitsEndAtTheirTimeout)
{
    PtyTerminal terminal(shell("exec sleep 10"));
    EXPECT_FALSE(terminal.waitFor("never shown", milliseconds(50)));
    EXPECT_FALSE(terminal.waitForRow(1, "never shown", milliseconds(50)));
    // An empty result means still running, which no exit status could be mistaken for.
    EXPECT_EQ(terminal.waitExit(milliseconds(50)), std::nullopt);
}

TEST(PtyTerminal, DestructorKillsAndReapsARunningChild)
{
    pid_t child = 0;
    {
        // exec keeps the process id, so the number the shell prints is also that of the sleep.
        // Waiting for the word after it ensures that the whole number is on the screen.
        PtyTerminal terminal(shell("echo $$ started; exec sleep 10"));
        ASSERT_TRUE(terminal.waitFor(" started"));
        // stoi stops at the blank, so "1234 started" gives 1234.
        child = std::stoi(terminal.row(1));
        ASSERT_EQ(kill(child, 0), 0);
    }
    // A zombie would still accept signal 0; a reaped child is gone.
    EXPECT_EQ(kill(child, 0), -1);
    // ESRCH says there is no such process; a failure for lack of permission would set another
    // code.
    EXPECT_EQ(errno, ESRCH);
}

TEST(PtyTerminal, SlaveSttyMatchesTheChildsOwnView)
{
    // stty -g prints all modes as one long line. The 200 columns keep it on row 1, so it can be
    // compared whole and "done" lands on row 2. The child then sleeps, so its terminal is still in
    // use while the harness reads the modes.
    PtyTerminal terminal(shell("stty -g; echo done; exec sleep 10"), sized(25, 200));
    ASSERT_TRUE(terminal.waitForRow(2, "done")) << terminal.screenText();
    EXPECT_EQ(terminal.row(1), terminal.slaveStty());
    EXPECT_EQ(terminal.row(1), terminal.initialStty());
}

struct ModesCase {
    const char* name;
    const char* script;
    // Whether the modes after the exit are expected to equal those before the start.
    bool restored;
};

const ModesCase kModesCases[] = {
    {"raw mode left behind", "stty raw", false},
    {"raw mode restored", R"(saved=$(stty -g); stty raw -echo; stty "$saved")", true},
    {"modes untouched", "true", true},
};

TEST(PtyTerminal, ModesAfterExitComparedWithModesBeforeStart)
{
    for (const ModesCase& c : kModesCases) {
        SCOPED_TRACE(c.name);
        PtyTerminal terminal(shell(c.script));
        ASSERT_EQ(terminal.waitExit(), 0);
        // Read after the exit, so it shows what the child left behind; comparing the two results
        // covers both the equal and the changed case.
        EXPECT_EQ(terminal.slaveStty() == terminal.initialStty(), c.restored)
            << "before " << terminal.initialStty() << "\nafter  " << terminal.slaveStty();
    }
}

}  // namespace
}  // namespace brelko::testing
