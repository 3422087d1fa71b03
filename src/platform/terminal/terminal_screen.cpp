// Drawing the model with ncurses; see terminal_screen.hpp. The model is drawn at every wait
// and ncurses sends only what changed, so a screen built by many statements reaches the
// terminal as one update.
#include "platform/terminal/terminal_screen.hpp"

#include <unistd.h>

#include <cwchar>
#include <string_view>
#include <utility>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/utf8.hpp"
#include "platform/process/write_all.hpp"
#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/terminfo.hpp"

namespace brelko {

namespace {

constexpr int kBrightWhite = 15;
constexpr int kBlack = 0;

// The 16 ANSI colours in the order of the 16-colour palette of the title.
constexpr short kPaletteToCurses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Where the terminal has 16 colours, pair 1 + fg × 16 + bg; with 8, pair 1 + fg × 8 + bg and
// bold for the bright half.
struct CellColour {
    short pair;
    attr_t attributes;
};

bool sixteenColours() { return COLORS >= 16 && COLOR_PAIRS > 16 * 16; }

CellColour cellColour(int fg, int bg)
{
    if (!has_colors()) return {0, fg >= 8 ? A_BOLD : A_NORMAL};
    if (sixteenColours()) return {static_cast<short>(1 + fg * 16 + bg), A_NORMAL};
    const int pair = 1 + (fg & 7) * 8 + (bg & 7);
    if (pair >= COLOR_PAIRS) return {0, A_NORMAL};
    return {static_cast<short>(pair), fg >= 8 ? A_BOLD : A_NORMAL};
}

// The text screen, and whatever of the window lies outside it, keeps the terminal's own
// colours (pair 0 is the terminal's default): a dark-on-light terminal stays so, and since
// ncurses ends every update in pair 0, a typed character costs no colour change. The title
// picture and its texts are in pairs of their own.
void defineColours()
{
    if (!has_colors()) return;
    start_color();
    use_default_colors();
    const int colours = sixteenColours() ? 16 : 8;
    for (int fg = 0; fg < colours; ++fg) {
        for (int bg = 0; bg < colours; ++bg) {
            const CellColour colour = cellColour(fg, bg);
            if (colour.pair > 0) init_pair(colour.pair, kPaletteToCurses[fg], kPaletteToCurses[bg]);
        }
    }
}

// A blank in `colour` that ncurses cannot erase instead of writing: reverse video of that
// colour. ncurses erases a run of blanks by ECH or EL where the entry has bce, and screen and
// tmux erase to their own default colour whatever TERM says, so there the picture's blanks
// are written.
CellColour writtenBlank(int colour)
{
    CellColour written = cellColour(colour, colour);
    written.attributes |= A_REVERSE;
    return written;
}

// Where the locale cannot show the quadrant characters, the picture is made of what every
// codeset has: a cell wholly in one colour is a blank in it, a cell of two colours the
// terminal's checkerboard (its alternate character set) in both.
cchar_t shadedCell(const QuadrantCell& quadrant, bool writeBlanks)
{
    const int blocks = blocksInForeground(quadrant);
    const bool oneColour = blocks == 0 || blocks == 4;
    const int only = blocks == 4 ? quadrant.fg : quadrant.bg;
    const CellColour colour = !oneColour    ? cellColour(quadrant.fg, quadrant.bg)
                              : writeBlanks ? writtenBlank(only)
                                            : cellColour(only, only);
    wchar_t glyph[CCHARW_MAX] = {L' ', L'\0'};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (!oneColour) getcchar(WACS_CKBOARD, glyph, &attributes, &pair, nullptr);
    cchar_t cell;
    setcchar(&cell, glyph, attributes | colour.attributes, colour.pair, nullptr);
    return cell;
}

wchar_t displayable(char32_t c)
{
    const auto w = static_cast<wchar_t>(c);
    if (c < 32 || ::wcwidth(w) != 1) return L'?';
    return w;
}

// A row written for a locale that is not UTF-8 shows what lies beyond ASCII as the screen
// did: "?".
std::string asciiRow(const std::string& row)
{
    std::string out;
    for (const char32_t c : decodeUtf8(row)) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::vector<std::string> wrapWords(std::string_view text, int width)
{
    std::vector<std::string> wrapped;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            wrapped.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        start = end + 1;
    }
    if (!line.empty()) wrapped.push_back(line);
    return wrapped;
}

}  // namespace

TerminalScreen::TerminalScreen(TerminalChanges& changes, TerminalTitle& title, bool utf8Locale)
    : changes_(changes),
      title_(title),
      utf8Locale_(utf8Locale),
      writeBlanks_(!erasesInBackground(currentTerminalEnvironment(), tigetflag(const_cast<char*>("bce")) > 0))
{
    defineColours();
    findCursorShapes();
    ::erase();
}

// The entry's Ss, else DECSCUSR where the terminal is known to take it. The terminal's own
// shape comes back by the entry's Se where it has one: DECSCUSR 0 is a blinking block in
// xterm, whatever its own cursor was.
void TerminalScreen::findCursorShapes()
{
    const std::string setShape = terminfoString("Ss");
    if (setShape.empty()) {
        knowVersion({});
        return;
    }
    blockCursor_ = tiparm(setShape.c_str(), 2);
    underlineCursor_ = tiparm(setShape.c_str(), 4);
    const std::string resetShape = terminfoString("Se");
    usualCursor_ = resetShape.empty() ? tiparm(setShape.c_str(), 0) : resetShape;
}

void TerminalScreen::knowVersion(std::string_view version)
{
    if (!blockCursor_.empty() || !terminfoString("Ss").empty()) return;
    const TerminalEnvironment environment = currentTerminalEnvironment();
    if (!takesCursorShapes(environment, version)) return;
    blockCursor_ = cursorShapeSequence(2);
    underlineCursor_ = cursorShapeSequence(4);
    usualCursor_ = cursorShapeSequence(usualCursorShape(environment));
}

void TerminalScreen::ending(const ScreenModel& model)
{
    lastShown_ = &model;
    redraw();
    const int last = model.lastRowWithText();
    lastRows_.clear();
    for (int r = 1; r <= last; ++r) lastRows_.push_back(utf8Locale_ ? model.rowText(r) : asciiRow(model.rowText(r)));
}

std::vector<std::string> TerminalScreen::takeLastRows() { return std::exchange(lastRows_, {}); }

bool TerminalScreen::tooSmall() const { return COLS < kScreenColumns || LINES < kWindowRows; }

void TerminalScreen::drawEnlargeMessage()
{
    ::erase();
    // Word-wrapped to the width there is, centred, so that even a very small window says it.
    const std::vector<std::string> wrapped = wrapWords("Please enlarge the terminal to 80 x 24", COLS);
    const int shown = static_cast<int>(wrapped.size()) < LINES ? static_cast<int>(wrapped.size()) : LINES;
    const int top = (LINES - shown) / 2;
    for (int i = 0; i < shown; ++i) {
        const std::string& line = wrapped[static_cast<std::size_t>(i)];
        const int width = static_cast<int>(line.size()) < COLS ? static_cast<int>(line.size()) : COLS;
        mvaddnstr(top + i, (COLS - width) / 2, line.c_str(), width);
    }
    curs_set(0);
}

void TerminalScreen::drawCell(const ScreenModel& model, int r, int c)
{
    const char32_t ch = model.cell(r, c);
    wchar_t glyph[2] = {displayable(ch), L'\0'};
    CellColour colour = title_.shown() && ch != U' ' ? cellColour(kBrightWhite, kBlack) : CellColour{0, A_NORMAL};
    if (const QuadrantCell* quadrant = title_.quadrantAt(r, c); quadrant != nullptr && ch == U' ') {
        if (!utf8Locale_) {
            const cchar_t shaded = shadedCell(*quadrant, writeBlanks_);
            mvadd_wch(r - 1, c - 1, &shaded);
            return;
        }
        glyph[0] = static_cast<wchar_t>(quadrant->glyph);
        colour = writeBlanks_ && quadrant->glyph == U' ' ? writtenBlank(quadrant->bg)
                                                         : cellColour(quadrant->fg, quadrant->bg);
    }
    cchar_t cell;
    setcchar(&cell, glyph, colour.attributes, colour.pair, nullptr);
    mvadd_wch(r - 1, c - 1, &cell);
}

void TerminalScreen::drawText(const ScreenModel& model)
{
    const int rows = LINES < kScreenRows ? LINES : kScreenRows;
    const bool whole = drawnCells_.empty();
    if (whole) drawnCells_.assign(static_cast<std::size_t>(kScreenRows * kScreenColumns), U'\0');
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kScreenColumns; ++c) {
            char32_t& drawn = drawnCells_[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
            const char32_t ch = model.cell(r, c);
            if (!whole && drawn == ch) continue;
            drawCell(model, r, c);
            drawn = ch;
        }
    }
    placeCursor(model, rows);
}

void TerminalScreen::placeCursor(const ScreenModel& model, int rows)
{
    const int cursorColumn = model.column() > kScreenColumns ? kScreenColumns : model.column();
    move(model.row() - 1 < rows ? model.row() - 1 : rows - 1, cursorColumn - 1);
    if (title_.shown()) {
        curs_set(0);
        return;
    }
    showCursorShape();
}

// An underline in overwrite mode and a block in insert mode: DECSCUSR where the terminal has
// it, else its normal and its "very visible" cursor. The shape goes out after ncurses's own
// output, and only when it changes.
void TerminalScreen::showCursorShape()
{
    if (blockCursor_.empty()) {
        curs_set(insertMode_ ? 2 : 1);
        return;
    }
    curs_set(1);
    if (!changes_.has(TerminalChange::CursorShape) || insertMode_ != blockShown_) {
        shapeToSend_ = insertMode_ ? blockCursor_ : underlineCursor_;
        blockShown_ = insertMode_;
        changes_.made(TerminalChange::CursorShape, usualCursor_);
    }
}

void TerminalScreen::show(const ScreenModel& model, bool inputPending)
{
    lastShown_ = &model;
    if (inputPending) {
        drawDeferred_ = true;
        return;
    }
    redraw();
}

void TerminalScreen::redraw()
{
    drawDeferred_ = false;
    if (tooSmall()) {
        drawnCells_.clear();
        drawEnlargeMessage();
        refresh();
    } else {
        if (lastShown_ != nullptr) drawText(*lastShown_);
        refresh();
        writeAll(STDOUT_FILENO, shapeToSend_);
        shapeToSend_.clear();
        if (lastShown_ != nullptr) title_.sendOver(*lastShown_);
    }
    // Beeps that came while keys were taken together ring once.
    if (bellPending_) ::beep();
    bellPending_ = false;
}

void TerminalScreen::resized()
{
    clearok(curscr, TRUE);
    drawnCells_.clear();
    redraw();
}

void TerminalScreen::erase()
{
    ::erase();
    drawnCells_.clear();
}

}  // namespace brelko
