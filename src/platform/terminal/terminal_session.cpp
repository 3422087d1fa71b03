// Setting the terminal up and putting it back; see terminal_session.hpp.
#include "platform/terminal/terminal_session.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/process/write_all.hpp"
#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/terminfo.hpp"

namespace brelko {

namespace {

constexpr const char* kUnusableTerminal = "brelko42: this terminal cannot be used (check TERM)";
// xterm's XTSAVE and XTRESTORE keep the terminal's own setting of metaSendsEscape.
constexpr std::string_view kAltAsEscape = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kAltPutBack = "\x1b[?1036r";

std::optional<termios> modesOf(int fd)
{
    termios modes{};
    if (::tcgetattr(fd, &modes) != 0) return std::nullopt;
    return modes;
}

// What endwin sends to leave the screen as it was found, as far as a crash can send it:
// normal colours, the cursor shown, keypad mode off, the alternate screen left.
std::string screenUndo()
{
    return terminfoString("sgr0") + terminfoString("cnorm") + terminfoString("rmkx") + terminfoString("rmcup");
}

}  // namespace

TerminalSession::TerminalSession()
    : found_(modesOf(STDIN_FILENO)),
      changes_(found_ ? &*found_ : nullptr, heldError_.heldDescriptor(), heldError_.savedDescriptor())
{
    std::setlocale(LC_ALL, "");
    utf8Locale_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    // The size comes from the window (TIOCGWINSZ) and follows it. LINES and COLUMNS would
    // freeze it; use_env(FALSE) would take the terminfo entry's, which may have none, and
    // never change on a resize.
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    use_extended_names(TRUE);
    // An entry that cannot be found is refused before newterm, which would keep what it had
    // allocated for the screen.
    int entryError = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &entryError) != OK) throw std::runtime_error(kUnusableTerminal);
    del_curterm(cur_term);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error(kUnusableTerminal);
    changes_.made(TerminalChange::Screen, screenUndo());
    if (asksAltAsEscape(currentTerminalEnvironment())) {
        changes_.made(TerminalChange::AltAsEscape, std::string(kAltPutBack));
        writeAll(STDOUT_FILENO, kAltAsEscape);
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    // Typed-ahead keys are looked for once per update, by the display; not again inside ncurses.
    typeahead(-1);
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::continued()
{
    if (screen_ != nullptr) reset_prog_mode();
}

void TerminalSession::restore(const std::vector<std::string>& rowsAfter) noexcept
{
    changes_.restore([this] {
        curs_set(1);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
    });
    for (const std::string& row : rowsAfter) std::printf("%s\n", row.c_str());
    std::fflush(stdout);
    // What was said on standard error meanwhile comes after the last screen, on the normal one.
    heldError_.release();
}

}  // namespace brelko
