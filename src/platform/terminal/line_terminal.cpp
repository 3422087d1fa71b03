// The line-by-line terminal: what changed on the screen model written as lines, one typed
// line for each wait; see line_terminal.hpp.
#include "platform/terminal/line_terminal.hpp"

#include <termios.h>
#include <thread>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/utf8.hpp"

namespace brelko {

bool terminalCannotAddressCursor(const char* term)
{
    if (term == nullptr || *term == '\0') return false;
    int error = 0;
    if (setupterm(term, -1, &error) != OK) return false;
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return !addressable;
}

Key LineTerminal::readKey(KeyWait wait)
{
    // A new line is read from the terminal: the user sees the screen as it stands first.
    if ((wait == KeyWait::Single || !midLine_) && shown_ != nullptr) {
        writeUpToCursor(*shown_);
        std::fflush(out_);
    }
    const Key key = keys_.readKey(wait);
    midLine_ = wait == KeyWait::Line && key.code != KeyCode::Enter;
    return key;
}

void LineTerminal::discardTypedKeys()
{
    keys_.discardTypedKeys();
    ::tcflush(in_, TCIFLUSH);
    midLine_ = false;
}

void LineTerminal::pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void LineTerminal::beep()
{
    std::fputc('\a', out_);
    std::fflush(out_);
}

void LineTerminal::settleEcho(const ScreenModel& screen)
{
    if (echoRow_ > 0) written_[static_cast<std::size_t>(echoRow_)] = screen.rowText(echoRow_);
    echoRow_ = 0;
}

void LineTerminal::writeRow(std::string_view text, bool endLine)
{
    std::fwrite(text.data(), 1, text.size(), out_);
    if (endLine) std::fputc('\n', out_);
    screenWritten_ = true;
}

void LineTerminal::writeChangedRows(const ScreenModel& screen, int lastRow)
{
    int first = 1;
    while (first <= lastRow && screen.rowText(first) == written_[static_cast<std::size_t>(first)]) ++first;
    for (int r = first; r <= lastRow; ++r) {
        written_[static_cast<std::size_t>(r)] = screen.rowText(r);
        writeRow(written_[static_cast<std::size_t>(r)], true);
    }
}

void LineTerminal::writeUpToCursor(const ScreenModel& screen)
{
    settleEcho(screen);
    const int row = screen.row();
    writeChangedRows(screen, row - 1);
    // The prompt is written again at every wait, so that the user always sees what is asked.
    std::u32string prompt;
    const int end = screen.column() > kScreenColumns ? kScreenColumns : screen.column() - 1;
    for (int c = 1; c <= end; ++c) prompt.push_back(screen.cell(row, c));
    if (!prompt.empty()) writeRow(encodeUtf8(prompt), false);
    echoRow_ = row;
}

void LineTerminal::clearing(const ScreenModel& screen)
{
    settleEcho(screen);
    writeChangedRows(screen, screen.lastRowWithText(kWindowRows));
    // An empty line between two screens, as a form feed closes each in a transcript.
    if (screenWritten_) writeRow("", true);
    screenWritten_ = false;
    for (int r = 1; r <= kWindowRows; ++r) written_[static_cast<std::size_t>(r)].clear();
}

// A row that leaves the top unwritten goes out now; rows leave in order, so the lines stay
// in the order of the screen.
void LineTerminal::scrolledOff(const ScreenRow& row)
{
    const std::string text = row.text();
    if (echoRow_ != 1 && text != written_[1]) writeRow(text, true);
    if (echoRow_ > 0) --echoRow_;
    for (int r = 1; r < kWindowRows; ++r)
        written_[static_cast<std::size_t>(r)] = written_[static_cast<std::size_t>(r + 1)];
    written_[kWindowRows].clear();
}

void LineTerminal::ending(const ScreenModel& screen)
{
    settleEcho(screen);
    writeChangedRows(screen, screen.lastRowWithText(kScreenRows));
    std::fflush(out_);
}

}  // namespace brelko
