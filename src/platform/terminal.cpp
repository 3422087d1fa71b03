// ncurses front end. The model is drawn whole at every wait and ncurses sends only what
// changed, so a screen built by many statements reaches the terminal as one update.
#include "platform/terminal.hpp"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/console.hpp"
#include "console/screen_model.hpp"
#include "platform/signals.hpp"
#include "platform/title_render.hpp"

namespace brelko {

namespace {

constexpr int kTextPair = 1;
constexpr int kFirstQuadrantPair = 2;
constexpr int kKeyPollMilliseconds = 100;
constexpr int kEscapeDelayMilliseconds = 25;

struct ExtendedKey {
    const char* capability;
    const char* xtermSequence;
    KeyCode code;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {"kLFT5", "\033[1;5D", KeyCode::CtrlLeft},
    {"kRIT5", "\033[1;5C", KeyCode::CtrlRight},
    {"kEND5", "\033[1;5F", KeyCode::CtrlEnd},
};

// The 16 ANSI colours in the order of the 16-colour palette of the title.
constexpr short kPaletteToCurses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A character that does not take exactly one column would shift the rest of its row, so a question
// mark replaces it. wcwidth goes by the locale set in the constructor.
wchar_t displayable(char32_t c)
{
    const auto w = static_cast<wchar_t>(c);
    if (c < 32 || ::wcwidth(w) != 1) return L'?';
    return w;
}

}  // namespace

Terminal::Terminal()
{
    std::setlocale(LC_ALL, "");
    // Read before newterm changes the modes, so that restore can put back the ones found at the
    // start.
    if (::tcgetattr(STDIN_FILENO, &saved_) == 0) savedValid_ = true;
    use_env(FALSE);
    // Has to come before newterm reads the terminfo entry, or tigetstr would not find names such
    // as kLFT5.
    use_extended_names(TRUE);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error("brelko42: this terminal cannot be used (check TERM)");
    active_ = true;
    set_escdelay(kEscapeDelayMilliseconds);
    raw();
    noecho();
    // Keeps carriage return and line feed apart on input, so that decode can tell Enter (13) from
    // CtrlEnter (10).
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    // Makes wget_wch give up with ERR after 100 ms without a key, so that readKey gets to look for
    // a signal.
    wtimeout(stdscr, kKeyPollMilliseconds);
    if (has_colors()) {
        start_color();
        init_pair(kTextPair, COLOR_WHITE, COLOR_BLACK);
        bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(kTextPair));
        wbkgd(stdscr, static_cast<chtype>(' ') | COLOR_PAIR(kTextPair));
    }
    bindKeys();
    erase();
}

Terminal::~Terminal() { restore(); }

// endwin comes before the printing so that the last rows land on the normal screen. active_ keeps
// the curses screen from being freed twice, and clearing lastRows_ keeps a second call from
// printing them again.
void Terminal::restore() noexcept
{
    if (active_) {
        curs_set(1);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        active_ = false;
    }
    if (savedValid_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
    for (const std::string& row : lastRows_) std::printf("%s\n", row.c_str());
    lastRows_.clear();
    std::fflush(stdout);
}

void Terminal::ending(const ScreenModel& model)
{
    show(model);
    int last = 0;
    for (int r = 1; r <= kScreenRows; ++r)
        if (!model.rowText(r).empty()) last = r;
    lastRows_.clear();
    for (int r = 1; r <= last; ++r) lastRows_.push_back(model.rowText(r));
}

// The code already bound to the terminfo sequence is preferred, then the one bound to the xterm
// sequence. If neither is bound, the xterm sequence is given a new code above KEY_MAX. decode
// finds the key through extendedKeys_.
void Terminal::bindKeys()
{
    int nextFreeCode = KEY_MAX + 1;
    for (const ExtendedKey& key : kExtendedKeys) {
        char* sequence = tigetstr(const_cast<char*>(key.capability));
        int code = 0;
        // tigetstr answers null for an absent name and -1 for one that is not a string, and
        // neither may be passed on. From key_defined only a positive value is a code.
        if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) code = key_defined(sequence);
        if (code <= 0) {
            code = key_defined(key.xtermSequence);
            if (code <= 0) {
                code = nextFreeCode++;
                define_key(key.xtermSequence, code);
            }
        }
        extendedKeys_[code] = key.code;
    }
}

bool Terminal::tooSmall() const { return COLS < kScreenColumns || LINES < kWindowRows; }

void Terminal::drawEnlargeMessage()
{
    erase();
    const std::string_view message = "Please enlarge the terminal to 80 x 24";
    // The message has 38 characters: at 60 columns it starts in column 11, at 20 columns it is cut
    // to 20 and starts in column 0.
    const int width = static_cast<int>(message.size()) > COLS ? COLS : static_cast<int>(message.size());
    const int row = LINES / 2;
    const int column = (COLS - width) / 2;
    mvaddnstr(row, column < 0 ? 0 : column, message.data(), width);
    curs_set(0);
}

void Terminal::drawText(const ScreenModel& model)
{
    const int rows = LINES < kScreenRows ? LINES : kScreenRows;
    std::vector<QuadrantCell> quadrants;
    if (graphics_ != nullptr) {
        const auto cells = renderQuadrants(*graphics_);
        quadrants.assign(cells.begin(), cells.end());
    }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            const char32_t ch = model.cell(r, c);
            wchar_t text[2] = {displayable(ch), L'\0'};
            attr_t attributes = A_NORMAL;
            short pair = kTextPair;
            if (!quadrants.empty()) {
                // Cells lie row by row while r and c count from 1, so r = 2, c = 5 is index
                // kScreenColumns + 4.
                const QuadrantCell& q = quadrants[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
                // The picture shows only through spaces; other characters stay on top as bold
                // text. With fg 1 and bg 4 the pair is 2 + 16 + 4 = 22, numbered as in
                // enterGraphics.
                if (ch == U' ') {
                    text[0] = static_cast<wchar_t>(q.glyph);
                    pair = static_cast<short>(kFirstQuadrantPair + q.fg * 16 + q.bg);
                } else {
                    attributes = A_BOLD;
                }
            }
            cchar_t cell;
            setcchar(&cell, text, attributes, pair, nullptr);
            mvadd_wch(r - 1, c - 1, &cell);
        }
    }
    // The cursor is held inside the drawn area: with 24 rows drawn, a model cursor on row 25 goes
    // to curses row 23.
    const int cursorColumn = model.column() > kScreenColumns ? kScreenColumns : model.column();
    move(model.row() - 1 < rows ? model.row() - 1 : rows - 1, cursorColumn - 1);
    curs_set(graphics_ != nullptr ? 0 : (insertMode_ ? 2 : 1));
}

void Terminal::show(const ScreenModel& model)
{
    // A pointer is kept, not a copy: the model has to outlive later redraws, as readKey draws from
    // it again after a resize.
    lastShown_ = &model;
    redraw();
}

void Terminal::redraw()
{
    if (tooSmall())
        drawEnlargeMessage();
    else if (lastShown_ != nullptr)
        drawText(*lastShown_);
    refresh();
}

void Terminal::enterGraphics(const GraphicsFrame& frame)
{
    // Also kept by pointer, so the frame must live until leaveGraphics.
    graphics_ = &frame;
    // The 16 x 16 colour combinations take pairs 2 to 257, so at least 258 must exist.
    if (has_colors() && COLORS >= 16 && COLOR_PAIRS >= kFirstQuadrantPair + 256) {
        for (short fg = 0; fg < 16; ++fg)
            for (short bg = 0; bg < 16; ++bg)
                init_pair(static_cast<short>(kFirstQuadrantPair + fg * 16 + bg), kPaletteToCurses[fg], kPaletteToCurses[bg]);
    }
}

void Terminal::leaveGraphics()
{
    graphics_ = nullptr;
    erase();
}

Key Terminal::decode(int status, wint_t code) const
{
    // The status tells a function key from a character of the same number: 260 is KEY_LEFT, but
    // also U+0104.
    if (status == KEY_CODE_YES) {
        const auto extended = extendedKeys_.find(static_cast<int>(code));
        if (extended != extendedKeys_.end()) return Key::of(extended->second);
        switch (code) {
        case KEY_LEFT: return Key::of(KeyCode::Left);
        case KEY_RIGHT: return Key::of(KeyCode::Right);
        case KEY_UP: return Key::of(KeyCode::Up);
        case KEY_DOWN: return Key::of(KeyCode::Down);
        case KEY_HOME: return Key::of(KeyCode::Home);
        case KEY_END: return Key::of(KeyCode::End);
        case KEY_DC: return Key::of(KeyCode::Delete);
        case KEY_IC: return Key::of(KeyCode::Insert);
        case KEY_BACKSPACE: return Key::of(KeyCode::Backspace);
        case KEY_ENTER: return Key::of(KeyCode::Enter);
        default: return Key::of(KeyCode::NoCharacter);
        }
    }
    const auto c = static_cast<char32_t>(code);
    switch (c) {
    case 13: return Key::of(KeyCode::Enter);
    case 10: return Key::of(KeyCode::CtrlEnter);
    case 9: return Key::of(KeyCode::Tab);
    case 8:
    case 127: return Key::of(KeyCode::Backspace);
    case 27: return Key::of(KeyCode::Escape);
    default: break;
    }
    if (c < 32) return Key::control(c);
    if (c >= 0x80 && c < 0xA0) return Key::of(KeyCode::NoCharacter);
    return Key::printable(c);
}

Key Terminal::readKey(KeyWait)
{
    for (;;) {
        if (const int signo = takePendingSignal(); signo != 0) {
            if (signo == SIGINT) return Key::of(KeyCode::Break);
            throw TerminationRequested{signo};
        }
        wint_t code = 0;
        const int status = wget_wch(stdscr, &code);
        if (status == ERR) continue;
        if (status == KEY_CODE_YES && code == KEY_RESIZE) {
            // Makes the next refresh repaint everything, since after a resize the terminal may no
            // longer match what curses remembers.
            clearok(curscr, TRUE);
            redraw();
            continue;
        }
        return decode(status, code);
    }
}

void Terminal::discardTypedKeys() { flushinp(); }

void Terminal::pause(std::chrono::milliseconds duration) { napms(static_cast<int>(duration.count())); }

// The leading :: picks the curses function; without it the method would call itself endlessly.
void Terminal::beep() { ::beep(); }

// The cursor changes shape at the next drawText, not here.
void Terminal::setInsertMode(bool on) { insertMode_ = on; }

}  // namespace brelko
