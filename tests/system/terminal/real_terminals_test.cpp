// The real binary in real terminals, under an X server of the test's own (Xvfb): xterm, xterm
// as a VT340, rxvt-unicode, st, kitty (software OpenGL) and mlterm, and GNU screen and tmux
// inside xterm with TERM=xterm-256color set inside, each in an 80 x 25 window, keys sent as
// real X key events (xdotool). The program's bytes in and out are traced (script(1)), and
// what it drew is read back from that trace; the terminal's own pixels are read from
// screenshots, which are kept in the build folder (screenshots/) for a person to look at,
// with a report of each terminal. Each session is bounded in time; where Xvfb or a terminal
// is missing the test is skipped with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture/title_render.hpp"
#include "support/png_pixels.hpp"
#include "support/process_run.hpp"
#include "support/test_files.hpp"
#include "support/trace_screen.hpp"
#include "support/x_display.hpp"
#include "title/title_frame.hpp"

namespace brelko {
namespace {

using namespace std::chrono_literals;
using testing::RgbPicture;
using testing::runProcess;
using testing::TraceScreen;
using testing::XDisplay;

constexpr int kNameRow = 9;
constexpr int kNameColumn = 16;
const std::string kPrompt(15, ' ');
const std::string kFont = "DejaVu Sans Mono";
constexpr auto kWindowLimit = 20s;
constexpr auto kStepLimit = 4s;

enum class Picture { Sixel, Kitty, Quadrants };

const char* pictureName(Picture picture)
{
    switch (picture) {
    case Picture::Sixel: return "sixel";
    case Picture::Kitty: return "kitty";
    case Picture::Quadrants: return "quadrants";
    }
    return "?";
}

struct TerminalSetUp {
    std::string name;
    // The terminal's command line up to the command it runs; "{title}" is the window's title.
    std::vector<std::string> window;
    std::vector<std::string> env;
    // "screen" or "tmux": the program runs in the multiplexer inside the window, with
    // TERM=xterm-256color set inside.
    std::string multiplexer;
    Picture picture;
    // The terminal draws an APC string's text (the kitty graphics query) on the screen.
    bool printsApc = false;
};

void PrintTo(const TerminalSetUp& setUp, std::ostream* out) { *out << setUp.name; }

std::vector<std::string> xterm(std::vector<std::string> more)
{
    std::vector<std::string> argv{"/usr/bin/xterm", "-T",       "{title}", "-fa", kFont, "-fs", "11",
                                  "-geometry",      "80x25+0+0"};
    argv.insert(argv.end(), more.begin(), more.end());
    argv.push_back("-e");
    return argv;
}

const std::vector<TerminalSetUp>& setUps()
{
    static const std::vector<TerminalSetUp> all{
        {"Xterm", xterm({}), {}, "", Picture::Quadrants},
        {"XtermVt340", xterm({"-ti", "vt340"}), {}, "", Picture::Sixel},
        {"RxvtUnicode",
         {"/usr/bin/urxvt", "-title", "{title}", "+sb", "-fn", "xft:" + kFont + ":pixelsize=15", "-geometry",
          "80x25+0+0", "-e"},
         {},
         "",
         Picture::Quadrants,
         true},
        {"St",
         {"/usr/bin/st", "-t", "{title}", "-f", kFont + ":pixelsize=15", "-g", "80x25+0+0", "-e"},
         {},
         "",
         Picture::Quadrants},
        {"Kitty",
         {"/usr/bin/kitty", "--config", "NONE", "--title", "{title}", "-o", "font_family=" + kFont, "-o",
          "font_size=11", "-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o",
          "remember_window_size=no", "-o", "cursor_blink_interval=0", "-o", "confirm_os_window_close=0"},
         {"LIBGL_ALWAYS_SOFTWARE=1"},
         "",
         Picture::Kitty},
        {"Mlterm",
         {"/usr/bin/mlterm", "--title", "{title}", "--sb=false", "-g", "80x25+0+0", "-e"},
         {},
         "",
         Picture::Sixel},
        {"ScreenInXterm", xterm({}), {}, "screen", Picture::Quadrants},
        {"TmuxInXterm", xterm({}), {}, "tmux", Picture::Quadrants},
    };
    return all;
}

// What a multiplexer does that no program inside it can change, as "set-up/check" and why:
// written in the report, not failed on. The outer xterm sends Alt+a as the UTF-8 bytes of
// "á" (eight-bit input) and neither screen nor tmux passes the program's DECSET 1036 on to
// it; screen sends DECSCUSR 0 (a blinking block in xterm) when it ends, after the program
// has put the cursor back.
const std::map<std::string, std::string> kBeyondTheProgram{
    {"ScreenInXterm/Alt+a", "xterm sends eight-bit Alt through screen"},
    {"ScreenInXterm/name", "Alt+a typed an \"á\" into it"},
    {"ScreenInXterm/restore", "screen sends ESC [ 0 SP q as it ends"},
    {"TmuxInXterm/Alt+a", "xterm sends eight-bit Alt through tmux"},
    {"TmuxInXterm/name", "Alt+a typed an \"á\" into it"},
};

// One key of the line editor's table, typed at the name prompt from an empty line: the
// actions ("'" begins literal text, anything else is an X key name), the one whose bytes the
// report shows, and the line that follows.
struct KeyStep {
    std::string key;
    std::vector<std::string> actions;
    std::size_t traced;
    std::string line;
};

const std::vector<KeyStep> kKeySteps{
    {"Home", {"'abc", "Home", "'X"}, 1, "Xbc"},
    {"End", {"'abc", "Home", "End", "'X"}, 2, "abcX"},
    {"Ins", {"'abc", "Home", "Insert", "'X", "Insert"}, 2, "Xabc"},
    {"Del", {"'abc", "Home", "Delete"}, 2, "bc"},
    {"Ctrl-Left", {"'ab cd", "ctrl+Left", "'X"}, 1, "ab Xd"},
    {"Ctrl-Right", {"'ab cd", "Home", "ctrl+Right", "'X"}, 2, "ab Xd"},
    {"Ctrl-End", {"'ab cd", "Home", "ctrl+End", "'X"}, 2, "X"},
    {"Esc", {"'abc", "Escape", "'X"}, 1, "X"},
    {"Tab", {"'ab", "Tab", "'X"}, 1, "ab      X"},
    {"Alt+a", {"'ab", "alt+a", "'X"}, 1, "abX"},
    {"é", {"eacute"}, 0, "é"},
};

// The whole table again in one line, read back from the printed report: Esc, the word moves,
// Ctrl-End, Home, Ins, Del, End, Tab, Alt+a and é each leave their mark in the name.
const std::vector<std::string> kNameActions{
    "'qq",    "Escape", "'abc def ghi", "ctrl+Left", "'G",  "ctrl+End", "Home", "'X",    "ctrl+Right", "'Y",
    "Insert", "'I",     "Insert",       "Delete",    "End", "Tab",      "'T",   "alt+a", "eacute"};
const std::string kNameTyped = "Xbc YIf G       Té";

std::string escaped(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x1b)
            out += "\\e";
        else if (byte < 0x20 || byte == 0x7f)
            out += "\\x" + std::string(1, "0123456789abcdef"[byte >> 4]) + "0123456789abcdef"[byte & 15];
        else
            out += c;
    }
    return out;
}

// A quadrant block (U+2596 to U+259F) in UTF-8.
bool hasQuadrant(const std::string& bytes)
{
    for (std::size_t at = bytes.find("\xe2\x96"); at != std::string::npos && at + 2 < bytes.size();
         at = bytes.find("\xe2\x96", at + 1)) {
        const auto last = static_cast<unsigned char>(bytes[at + 2]);
        if (last >= 0x96 && last <= 0x9f) return true;
    }
    return false;
}

// The cursor's form in one cell of a screenshot, told from the pixels that differ from the
// background: a filled block, an underline, a bar at the left, an outline (a window without
// the focus), or nothing.
std::string cursorForm(const RgbPicture& picture, int x0, int y0, int width, int height, int refX, int refY)
{
    if (!picture.error.empty() || x0 < 0 || y0 < 0 || x0 + width > picture.width || y0 + height > picture.height)
        return "unreadable";
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * picture.width + x) * 3; };
    const std::size_t ref = at(refX, refY);
    const auto lit = [&](int x, int y) {
        const std::size_t p = at(x, y);
        int distance = 0;
        for (int i = 0; i < 3; ++i) distance += std::abs(int(picture.rgb[p + i]) - int(picture.rgb[ref + i]));
        return distance > 90;
    };
    int litRows = 0, topmostLitRow = -1, litColumns = 0, rightmostLitColumn = -1, any = 0;
    for (int y = 0; y < height; ++y) {
        int count = 0;
        for (int x = 0; x < width; ++x) count += lit(x0 + x, y0 + y) ? 1 : 0;
        any += count;
        if (count * 2 < width) continue;
        ++litRows;
        if (topmostLitRow < 0) topmostLitRow = y;
    }
    for (int x = 0; x < width; ++x) {
        int count = 0;
        for (int y = 0; y < height; ++y) count += lit(x0 + x, y0 + y) ? 1 : 0;
        if (count * 2 >= height) {
            ++litColumns;
            rightmostLitColumn = x;
        }
    }
    if (any < 3) return "none";
    if (litRows * 10 >= height * 7) return "block";
    // A terminal draws its underline at the foot of the cell or at the font's baseline.
    if (litRows > 0 && litRows * 3 <= height && topmostLitRow * 2 >= height) return "underline";
    if (litColumns > 0 && rightmostLitColumn * 3 < width) return "bar";
    if (litRows >= 2 && litColumns >= 2) return "outline";
    return "other";
}

// Where the character cells lie in the window: the cells fill it but for a border, the
// same on each side.
struct CellGrid {
    int cellWidth = 0, cellHeight = 0, left = 0, top = 0;
    CellGrid(int width, int height)
        : cellWidth(width / 80),
          cellHeight(height / 25),
          left((width - 80 * (width / 80)) / 2),
          top((height - 25 * (height / 25)) / 2)
    {
    }
    int x(int column) const { return left + (column - 1) * cellWidth; }
    int y(int row) const { return top + (row - 1) * cellHeight; }
};

// What one terminal showed and did, gathered for its report and its checks.
struct Observed {
    std::string term;
    std::set<std::string> queries;
    std::optional<Picture> picture;
    std::size_t wrongBlackCells = 0, blackCells = 0;
    std::vector<std::pair<std::string, std::string>> keyRows;   // key, the line it left
    std::vector<std::pair<std::string, std::string>> keyBytes;  // key, what the terminal sent
    std::string cursorBefore, cursorOverwrite, cursorInsert, cursorAfter;
    std::string sttyBefore, sttyAfter, status, printedName;
};

class RealTerminal : public ::testing::TestWithParam<TerminalSetUp> {
protected:
    void SetUp() override
    {
        std::string folder = (std::filesystem::path(::testing::TempDir()) / "real-terminal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        folder_ = folder;
        shots_ = BRELKO42_SCREENSHOTS_DIR;
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override
    {
        endMultiplexerServer();
        terminal_.reset();
        display_.reset();
        if (!HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    std::string file(const std::string& name) const { return folder_ + "/" + name; }
    std::string shot(const std::string& what) const { return shots_ + "/" + GetParam().name + "-" + what + ".png"; }
    std::string sent() const { return testing::readFile(file("sent")); }
    std::string typed() const { return testing::readFile(file("typed")); }

    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
    bool waitForFile(const std::string& name, std::chrono::milliseconds limit) const
    {
        return waitUntil([&] { return std::filesystem::exists(file(name)); }, limit);
    }
    // Until the program has sent nothing more for `quiet`.
    void settle(std::chrono::milliseconds quiet = 300ms) const
    {
        std::size_t size = sent().size();
        waitUntil(
            [&] {
                std::this_thread::sleep_for(quiet);
                const std::size_t now = sent().size();
                const bool still = now == size;
                size = now;
                return still;
            },
            10s);
    }
    bool waitForText(const std::string& text, std::chrono::milliseconds limit = kStepLimit) const
    {
        return waitUntil(
            [&] {
                const TraceScreen screen(sent());
                for (int r = 1; r <= 25; ++r)
                    if (screen.row(r).find(text) != std::string::npos) return true;
                return false;
            },
            limit);
    }
    std::string nameRowAfter(const std::string& expected) const
    {
        std::string row;
        waitUntil(
            [&] {
                row = TraceScreen(sent()).row(kNameRow);
                return row == kPrompt + expected;
            },
            kStepLimit);
        return row.starts_with(kPrompt) ? row.substr(kPrompt.size()) : row;
    }

    void act(const std::string& action) const
    {
        if (action.starts_with("'")) {
            display_->type(action.substr(1));
        } else {
            display_->keys({action});
            // Esc alone, not Esc and the next key (which is Alt with that key): a multiplexer
            // holds an Esc for its own time first (tmux 500 ms, screen 300 ms by default).
            if (action == "Escape") std::this_thread::sleep_for(GetParam().multiplexer.empty() ? 150ms : 700ms);
        }
    }
    void typeLine(const std::string& text) const
    {
        display_->type(text);
        display_->keys({"Return"});
    }

    // The cursor's form at a cell, from screenshots over 1.2 s: a form that comes and goes
    // is a blinking one.
    std::string cursorAt(int row, int column, const std::string& keptAs = "") const
    {
        const testing::WindowGeometry size = display_->geometry(window_);
        const CellGrid grid(size.width, size.height);
        const int refColumn = column + 3 <= 80 ? column + 3 : column - 3;
        std::set<std::string> forms;
        for (int i = 0; i < 4; ++i) {
            const std::string path = i == 0 && !keptAs.empty() ? shot(keptAs) : file("cursor.png");
            const RgbPicture picture = display_->screenshot(window_, path);
            forms.insert(cursorForm(picture, grid.x(column), grid.y(row), grid.cellWidth, grid.cellHeight,
                                    grid.x(refColumn) + grid.cellWidth / 2, grid.y(row) + grid.cellHeight / 2));
            std::this_thread::sleep_for(400ms);
        }
        if (forms.size() == 2 && forms.contains("none")) {
            forms.erase("none");
            return "blinking " + *forms.begin();
        }
        std::string joined;
        for (const std::string& form : forms) joined += (joined.empty() ? "" : "/") + form;
        return joined;
    }

    // The title's black cells (both colours of the cell black, outside the texts) in the
    // screenshot: their middle pixel must be black.
    void countBlackCells(const RgbPicture& picture, Observed& seen) const
    {
        GraphicsFrame frame = drawTitleFrame();
        clearTextCells(frame);
        const QuadrantPicture cells = renderQuadrants(frame);
        const testing::WindowGeometry size = display_->geometry(window_);
        const CellGrid grid(size.width, size.height);
        for (int r = 1; r <= 24; ++r) {
            for (int c = 1; c <= 80; ++c) {
                const QuadrantCell& cell = cells[static_cast<std::size_t>((r - 1) * 80 + (c - 1))];
                const int blocks = blocksInForeground(cell);
                const bool black = (blocks == 4   ? cell.fg
                                    : blocks == 0 ? cell.bg
                                                  : (cell.fg == 0 && cell.bg == 0 ? 0 : 1)) == 0;
                bool text = false;
                for (const TitleText& t : kTitleTexts)
                    text = text || (r == t.row && c >= t.column && c < t.column + static_cast<int>(t.text.size()));
                if (!black || text) continue;
                ++seen.blackCells;
                const int x = grid.x(c) + grid.cellWidth / 2, y = grid.y(r) + grid.cellHeight / 2;
                if (picture.rgb.empty() || x >= picture.width || y >= picture.height) {
                    ++seen.wrongBlackCells;
                    continue;
                }
                const std::size_t p = static_cast<std::size_t>(y * picture.width + x) * 3;
                if (picture.rgb[p] + picture.rgb[p + 1] + picture.rgb[p + 2] > 120) ++seen.wrongBlackCells;
            }
        }
    }

    // screen and tmux leave their servers running in sessions of their own, out of reach of the
    // window's process group, so they are told to quit before the window goes.
    void endMultiplexerServer() const
    {
        const std::string& multiplexer = GetParam().multiplexer;
        if (multiplexer == "tmux") {
            runProcess({"/usr/bin/tmux", "-S", file("tmux.socket"), "kill-server"}, "");
        } else if (multiplexer == "screen") {
            runProcess({"/usr/bin/screen", "-X", "quit"}, "", {"SCREENDIR=" + file("screens")});
        }
    }

    std::vector<std::string> windowCommand() const
    {
        const TerminalSetUp& setUp = GetParam();
        const std::string tools = std::string(BRELKO42_SOURCE_DIR) + "/tests/tools/";
        std::vector<std::string> argv;
        for (const std::string& part : setUp.window) argv.push_back(part == "{title}" ? title_ : part);
        for (const std::string& part : {std::string("/bin/sh"), tools + "terminal_window.sh", folder_})
            argv.push_back(part);
        if (setUp.multiplexer == "screen") {
            for (const char* part : {"/usr/bin/screen", "-q", "-c", "/dev/null"}) argv.push_back(part);
        } else if (setUp.multiplexer == "tmux") {
            for (const std::string& part : {std::string("/usr/bin/tmux"), std::string("-S"), file("tmux.socket"),
                                            std::string("-f"), std::string("/dev/null"), std::string("new-session")})
                argv.push_back(part);
        }
        for (const std::string& part :
             {std::string("/bin/sh"), tools + "traced_run.sh", folder_, std::string(BRELKO42_BINARY)})
            argv.push_back(part);
        if (!setUp.multiplexer.empty()) argv.push_back("xterm-256color");
        return argv;
    }

    void startTerminal()
    {
        const TerminalSetUp& setUp = GetParam();
        title_ = "brelko42-" + setUp.name + "-" + std::to_string(::getpid());
        std::vector<std::string> env = setUp.env;
        ::mkdir(file("screens").c_str(), 0700);
        env.push_back("SCREENDIR=" + file("screens"));
        terminal_.emplace(windowCommand(), display_->environment(env), file("terminal.log"));
    }

    void readTrace(Observed& seen) const
    {
        const std::string bytes = sent();
        if (bytes.find("\x1b_Gi=31") != std::string::npos) seen.queries.insert("kitty graphics");
        if (bytes.find("\x1b[16t") != std::string::npos) seen.queries.insert("cell size");
        if (bytes.find("\x1b[c") != std::string::npos) seen.queries.insert("device attributes");
        if (bytes.find("\x1b[>0q") != std::string::npos) seen.queries.insert("version");
        if (bytes.find("\x1bP0;1;0q") != std::string::npos || bytes.find("\x1bPq") != std::string::npos)
            seen.picture = Picture::Sixel;
        else if (bytes.find("\x1b_Ga=T") != std::string::npos || bytes.find(",a=T") != std::string::npos)
            seen.picture = Picture::Kitty;
        else if (hasQuadrant(bytes))
            seen.picture = Picture::Quadrants;
    }

    void typeKeyTable(Observed& seen) const
    {
        for (const KeyStep& step : kKeySteps) {
            act("Escape");
            for (std::size_t i = 0; i < step.actions.size(); ++i) {
                const std::size_t before = typed().size();
                act(step.actions[i]);
                if (i == step.traced) {
                    std::string bytes;
                    waitUntil(
                        [&] {
                            bytes = typed().substr(before);
                            return !bytes.empty();
                        },
                        2s);
                    seen.keyBytes.emplace_back(step.key, escaped(bytes));
                }
            }
            seen.keyRows.emplace_back(step.key, nameRowAfter(step.line));
        }
    }

    void finishRun(Observed& seen) const
    {
        typeLine("29000000");
        EXPECT_TRUE(waitForText("Yield strength"));
        typeLine("36000");
        EXPECT_TRUE(waitForText("Are Values Correct"));
        typeLine("Y");
        typeLine("C");
        EXPECT_TRUE(waitForText("Enter Column Identification"));
        for (const char* answer : {"Column C-1", "Y", "1", "120", "2", "Y"}) typeLine(answer);
        EXPECT_TRUE(waitForText("CRITICAL / ALLOWABLE COLUMN STRESSES"));
        display_->keys({"space"});
        EXPECT_TRUE(waitForText("Enter  -P-  to print"));
        display_->type("P");
        waitUntil([&] { return testing::readFile(file("printed.txt")).find("Material:") != std::string::npos; },
                  kStepLimit);
        display_->type("E");
        EXPECT_TRUE(waitForText("Enter choice by number"));
        typeLine("2");
        EXPECT_TRUE(waitForFile("ended", 10s)) << "the program did not end";
        const std::string printed = testing::readFile(file("printed.txt"));
        const std::size_t at = printed.find("Material:  ");
        if (at != std::string::npos) seen.printedName = printed.substr(at + 11, printed.find("\r\n", at) - at - 11);
        seen.status = testing::readFile(file("status"));
        seen.sttyBefore = testing::readFile(file("stty-before"));
        seen.sttyAfter = testing::readFile(file("stty-after"));
    }

    // The report kept beside the screenshots, one line for each thing looked at.
    std::string report(const Observed& seen) const
    {
        std::ostringstream out;
        out << GetParam().name << " (TERM=" << seen.term.substr(0, seen.term.find('\n')) << ")\n";
        out << "  picture: " << (seen.picture ? pictureName(*seen.picture) : "none found");
        if (seen.blackCells > 0)
            out << "; black cells not black: " << seen.wrongBlackCells << " of " << seen.blackCells;
        out << "\n  queries:";
        for (const std::string& q : seen.queries) out << " [" << q << "]";
        out << "\n  keys:";
        for (std::size_t i = 0; i < seen.keyRows.size(); ++i) {
            const KeyStep& step = kKeySteps[i];
            const bool held = seen.keyRows[i].second == step.line;
            out << "\n    " << step.key << " (sent " << (i < seen.keyBytes.size() ? seen.keyBytes[i].second : "?")
                << "): " << (held ? "held" : "left \"" + seen.keyRows[i].second + "\", not \"" + step.line + "\"");
        }
        out << "\n  name printed: \"" << seen.printedName << "\""
            << (seen.printedName == kNameTyped ? " (as typed)" : " (typed: \"" + kNameTyped + "\")");
        out << "\n  cursor: before " << seen.cursorBefore << ", overwrite " << seen.cursorOverwrite << ", insert "
            << seen.cursorInsert << ", after " << seen.cursorAfter;
        out << "\n  stty -g after the end: "
            << (seen.sttyBefore == seen.sttyAfter && !seen.sttyAfter.empty() ? "as before" : "changed")
            << "; exit status " << seen.status.substr(0, seen.status.find('\n')) << "\n";
        for (const auto& [check, why] : kBeyondTheProgram)
            if (check.starts_with(GetParam().name + "/")) out << "  not checked, " << check << ": " << why << "\n";
        return out.str();
    }

    bool expected(const std::string& check) const { return !kBeyondTheProgram.contains(GetParam().name + "/" + check); }

    std::string folder_, shots_, title_, window_;
    std::optional<XDisplay> display_;
    std::optional<testing::BackgroundProcess> terminal_;
};

TEST_P(RealTerminal, TitleKeysCursorAndRestore)
{
    const TerminalSetUp& setUp = GetParam();
    if (::access(setUp.window.front().c_str(), X_OK) != 0)
        GTEST_SKIP() << setUp.window.front() << " is not installed (scripts/setup.sh's test packages install it)";
    if (!setUp.multiplexer.empty() && ::access(("/usr/bin/" + setUp.multiplexer).c_str(), X_OK) != 0)
        GTEST_SKIP() << setUp.multiplexer << " is not installed (scripts/setup.sh's test packages install it)";
    display_.emplace(folder_);
    if (!display_->error().empty()) GTEST_SKIP() << display_->error();
    startTerminal();
    const std::optional<std::string> window = display_->findWindow(title_, kWindowLimit);
    if (!window && setUp.name == "Kitty")
        GTEST_SKIP() << "kitty opened no window within 20 s (no OpenGL 3.3 through software rendering?): "
                     << testing::readFile(file("terminal.log"));
    ASSERT_TRUE(window) << setUp.name << " opened no window: " << testing::readFile(file("terminal.log"));
    window_ = *window;
    ASSERT_TRUE(waitForFile("ready", kWindowLimit)) << testing::readFile(file("terminal.log"));
    display_->focus(window_);
    std::this_thread::sleep_for(500ms);

    Observed seen;
    seen.cursorBefore = cursorAt(1, 1, "before");
    std::ofstream(file("go")).put('\n');
    ASSERT_TRUE(waitForText("Written by Quennard, PE", 10s)) << testing::readFile(file("terminal.log"));
    settle(500ms);
    std::this_thread::sleep_for(500ms);
    const RgbPicture title = display_->screenshot(window_, shot("title"));
    // A pixel picture is scaled to the cells, so only the quadrant picture has cells of its own.
    if (setUp.picture == Picture::Quadrants) countBlackCells(title, seen);
    readTrace(seen);
    seen.term = testing::readFile(file("term"));

    display_->type("x");
    ASSERT_TRUE(waitForText("Enter Material Name / Specification"));
    settle();
    typeKeyTable(seen);
    act("Escape");
    for (const std::string& action : kNameActions) act(action);
    nameRowAfter(kNameTyped);
    settle();
    const auto [row, column] = TraceScreen(sent()).cursor();
    seen.cursorOverwrite = cursorAt(row, column, "name");
    display_->keys({"Insert"});
    settle();
    seen.cursorInsert = cursorAt(row, column, "insert");
    display_->keys({"Insert", "Return"});
    ASSERT_TRUE(waitForText("Modulus of elasticity"));
    finishRun(seen);
    std::this_thread::sleep_for(300ms);
    seen.cursorAfter = cursorAt(1, 1, "after");

    const std::string text = report(seen);
    std::ofstream(shots_ + "/" + setUp.name + "-report.txt") << text;
    std::cout << text;

    EXPECT_EQ(seen.picture, std::optional<Picture>(setUp.picture)) << text;
    if (expected("picture")) {
        EXPECT_EQ(seen.wrongBlackCells, 0U) << text;
    }
    if (setUp.printsApc && expected("query")) {
        EXPECT_FALSE(seen.queries.contains("kitty graphics")) << text;
    }
    for (std::size_t i = 0; i < seen.keyRows.size(); ++i) {
        if (expected(kKeySteps[i].key)) {
            EXPECT_EQ(seen.keyRows[i].second, kKeySteps[i].line) << kKeySteps[i].key << "\n" << text;
        }
    }
    if (expected("name")) {
        EXPECT_EQ(seen.printedName, kNameTyped) << text;
    }
    if (expected("cursor")) {
        EXPECT_EQ(seen.cursorOverwrite, "underline") << text;
        EXPECT_EQ(seen.cursorInsert, "block") << text;
    }
    if (expected("restore")) {
        EXPECT_EQ(seen.cursorAfter, seen.cursorBefore) << text;
    }
    EXPECT_EQ(seen.sttyAfter, seen.sttyBefore) << text;
    EXPECT_FALSE(seen.sttyAfter.empty()) << text;
    EXPECT_EQ(seen.status, "0\n") << text;
}

INSTANTIATE_TEST_SUITE_P(, RealTerminal, ::testing::ValuesIn(setUps()),
                         [](const ::testing::TestParamInfo<TerminalSetUp>& info) { return info.param.name; });

}  // namespace
}  // namespace brelko
