// ncurses front end. The model is drawn whole at every wait and ncurses sends only what
// changed, so a screen built by many statements reaches the terminal as one update. A
// picture in pixels is sent after ncurses has drawn, straight to the terminal.
#include "platform/terminal/terminal.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <langinfo.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/console.hpp"
#include "console/screen_model.hpp"
#include "console/utf8.hpp"
#include "platform/process/signals.hpp"
#include "platform/terminal/escape_sequences.hpp"
#include "platform/picture/title_overlay.hpp"

namespace brelko {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeyPollMilliseconds = 100;
constexpr int kEscapeDelayMilliseconds = 25;
constexpr std::chrono::milliseconds kAnswerLimit{200};
constexpr int kBrightWhite = 15;
constexpr int kBlack = 0;

// The keys the entry may name by extended capabilities; ncurses gives them codes at run time.
struct ExtendedKey {
    const char* capability;
    KeyCode code;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {"kLFT5", KeyCode::CtrlLeft},
    {"kRIT5", KeyCode::CtrlRight},
    {"kEND5", KeyCode::CtrlEnd},
};

// The forms in which terminals and multiplexers send these keys, whatever the entry TERM
// names says: tmux under TERM=xterm-256color sends ESC [ 1 ~ for Home, and a terminal that
// ignores keypad transmit mode sends the other form of the cursor keys. Each is bound where
// the entry gives the sequence no meaning of its own.
struct CommonForm {
    const char* sequence;
    KeyCode key;
};

constexpr const char* kUnusableTerminal = "brelko42: this terminal cannot be used (check TERM)";

constexpr CommonForm kCommonForms[] = {
    {"\033[A", KeyCode::Up},        {"\033OA", KeyCode::Up},        {"\033[B", KeyCode::Down},
    {"\033OB", KeyCode::Down},      {"\033[C", KeyCode::Right},     {"\033OC", KeyCode::Right},
    {"\033[D", KeyCode::Left},      {"\033OD", KeyCode::Left},      {"\033[1~", KeyCode::Home},
    {"\033[7~", KeyCode::Home},     {"\033[H", KeyCode::Home},      {"\033OH", KeyCode::Home},
    {"\033[4~", KeyCode::End},      {"\033[8~", KeyCode::End},      {"\033[F", KeyCode::End},
    {"\033OF", KeyCode::End},       {"\033[2~", KeyCode::Insert},   {"\033[3~", KeyCode::Delete},
    {"\033[1;5D", KeyCode::CtrlLeft}, {"\033[5D", KeyCode::CtrlLeft}, {"\033Od", KeyCode::CtrlLeft},
    {"\033[1;5C", KeyCode::CtrlRight}, {"\033[5C", KeyCode::CtrlRight}, {"\033Oc", KeyCode::CtrlRight},
    {"\033[1;5F", KeyCode::CtrlEnd}, {"\033[8^", KeyCode::CtrlEnd},
};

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

// Where the locale cannot show the quadrant characters, the picture is made of what every
// codeset has: a cell wholly in one colour is a blank in it, a cell of two colours the
// terminal's checkerboard (its alternate character set) in both.
cchar_t shadedCell(const QuadrantCell& quadrant)
{
    const int blocks = blocksInForeground(quadrant);
    const bool oneColour = blocks == 0 || blocks == 4;
    const CellColour colour = oneColour ? cellColour(blocks == 4 ? quadrant.fg : quadrant.bg, blocks == 4 ? quadrant.fg : quadrant.bg)
                                        : cellColour(quadrant.fg, quadrant.bg);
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

void writeToTerminal(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A terminal that went away without a SIGHUP reaching the program (its window killed under a
// process in a session of its own) reads as an end or an error at once, again and again.
bool terminalGone()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string capability(const char* name)
{
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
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

// A code above KEY_MAX that no sequence of the entry has.
int freeKeyCode(int from)
{
    for (int code = from;; ++code) {
        char* bound = keybound(code, 0);
        if (bound == nullptr) return code;
        std::free(bound);
    }
}

// Where the locale is not UTF-8, a terminal with a meta key (km) sends Alt as the high bit;
// in UTF-8 the high bit begins a character.
bool highBitIsAlt(bool utf8Locale) { return tigetflag(const_cast<char*>("km")) > 0 && !utf8Locale; }

}  // namespace

Terminal::Terminal()
{
    std::setlocale(LC_ALL, "");
    utf8Locale_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    if (::tcgetattr(STDIN_FILENO, &saved_) == 0) savedValid_ = true;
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
    active_ = true;
    set_escdelay(kEscapeDelayMilliseconds);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    takeKeysTypedBeforeStart();
    // Typed-ahead keys are looked for once per update, in show; not again inside ncurses.
    typeahead(-1);
    defineColours();
    decoder_ = KeyDecoder(bindKeys(), highBitIsAlt(utf8Locale_));
    findCursorShapes();
    erase();
    armCrashRestore();
}

Terminal::~Terminal() { restore(); }

// Keys typed before the terminal was set up were read by the driver in its usual mode, which
// turned each CR into LF where ICRNL was on: among them, LF is Enter.
void Terminal::takeKeysTypedBeforeStart()
{
    int waiting = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) return;
    std::string bytes(static_cast<std::size_t>(waiting), '\0');
    const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    const bool crWasLf = savedValid_ && (saved_.c_iflag & ICRNL) != 0;
    for (ssize_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        keysReadEarly_.push_back({OK, crWasLf && byte == '\n' ? '\r' : byte});
    }
}

void Terminal::restore() noexcept
{
    forgetCrashRestore();
    if (active_) {
        erasePicture();
        curs_set(1);
        endwin();
        if (shapeSent_) writeToTerminal(usualCursor_);
        delscreen(screen_);
        screen_ = nullptr;
        active_ = false;
    }
    if (savedValid_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
    for (const std::string& row : lastRows_) std::printf("%s\n", row.c_str());
    lastRows_.clear();
    std::fflush(stdout);
    // What was said on standard error meanwhile comes after the last screen, on the normal one.
    heldError_.release();
}

// The bytes endwin would send to leave the screen as it was found, as far as a crash can:
// normal colours, the cursor shown in its usual shape, keypad mode off, the alternate screen left.
void Terminal::armCrashRestore()
{
    if (!savedValid_) return;
    std::string reset = capability("sgr0") + capability("cnorm") + capability("rmkx");
    if (shapeSent_) reset += usualCursor_;
    if (title_ && title_->mode == GraphicsMode::Kitty) reset += kittyErase();
    reset += capability("rmcup");
    prepareCrashRestore(saved_, reset, heldError_.heldDescriptor(), heldError_.savedDescriptor());
}

void Terminal::ending(const ScreenModel& model)
{
    lastShown_ = &model;
    redraw();
    int last = 0;
    for (int r = 1; r <= kScreenRows; ++r)
        if (!model.rowText(r).empty()) last = r;
    lastRows_.clear();
    for (int r = 1; r <= last; ++r) lastRows_.push_back(utf8Locale_ ? model.rowText(r) : asciiRow(model.rowText(r)));
}

std::map<int, KeyCode> Terminal::bindKeys()
{
    std::map<KeyCode, int> codes{{KeyCode::Up, KEY_UP},     {KeyCode::Down, KEY_DOWN}, {KeyCode::Right, KEY_RIGHT},
                                 {KeyCode::Left, KEY_LEFT}, {KeyCode::Home, KEY_HOME}, {KeyCode::End, KEY_END},
                                 {KeyCode::Insert, KEY_IC}, {KeyCode::Delete, KEY_DC}};
    std::map<int, KeyCode> extendedKeys;
    int nextFreeCode = KEY_MAX + 1;
    for (const ExtendedKey& key : kExtendedKeys) {
        const std::string sequence = capability(key.capability);
        int code = sequence.empty() ? 0 : key_defined(sequence.c_str());
        if (code <= 0) {
            code = freeKeyCode(nextFreeCode);
            nextFreeCode = code + 1;
        }
        codes[key.code] = code;
        extendedKeys[code] = key.code;
    }
    for (const CommonForm& form : kCommonForms)
        if (key_defined(form.sequence) == 0) define_key(form.sequence, codes.at(form.key));
    return extendedKeys;
}

void Terminal::findCursorShapes()
{
    const std::string setShape = capability("Ss");
    if (setShape.empty()) return;
    blockCursor_ = tiparm(setShape.c_str(), 2);
    underlineCursor_ = tiparm(setShape.c_str(), 4);
    usualCursor_ = tiparm(setShape.c_str(), 0);
}

bool Terminal::tooSmall() const { return COLS < kScreenColumns || LINES < kWindowRows; }

void Terminal::drawEnlargeMessage()
{
    erase();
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

void Terminal::drawCell(const ScreenModel& model, int r, int c)
{
    const QuadrantPicture* quadrants = title_ ? title_->quadrants.get() : nullptr;
    const char32_t ch = model.cell(r, c);
    wchar_t glyph[2] = {displayable(ch), L'\0'};
    CellColour colour = title_ && ch != U' ' ? cellColour(kBrightWhite, kBlack) : CellColour{0, A_NORMAL};
    if (quadrants != nullptr && ch == U' ') {
        const QuadrantCell& q = (*quadrants)[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
        if (!utf8Locale_) {
            const cchar_t shaded = shadedCell(q);
            mvadd_wch(r - 1, c - 1, &shaded);
            return;
        }
        glyph[0] = static_cast<wchar_t>(q.glyph);
        colour = cellColour(q.fg, q.bg);
    }
    cchar_t cell;
    setcchar(&cell, glyph, colour.attributes, colour.pair, nullptr);
    mvadd_wch(r - 1, c - 1, &cell);
}

void Terminal::drawText(const ScreenModel& model)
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

void Terminal::placeCursor(const ScreenModel& model, int rows)
{
    const int cursorColumn = model.column() > kScreenColumns ? kScreenColumns : model.column();
    move(model.row() - 1 < rows ? model.row() - 1 : rows - 1, cursorColumn - 1);
    if (title_) {
        curs_set(0);
        return;
    }
    showCursorShape();
}

// An underline in overwrite mode and a block in insert mode: DECSCUSR where the terminal has
// it, else its normal and its "very visible" cursor. The shape goes out after ncurses's own
// output, and only when it changes.
void Terminal::showCursorShape()
{
    if (blockCursor_.empty()) {
        curs_set(insertMode_ ? 2 : 1);
        return;
    }
    curs_set(1);
    if (!shapeSent_ || insertMode_ != blockShown_) {
        shapeToSend_ = insertMode_ ? blockCursor_ : underlineCursor_;
        blockShown_ = insertMode_;
        shapeSent_ = true;
        armCrashRestore();
    }
}

void Terminal::show(const ScreenModel& model)
{
    lastShown_ = &model;
    if (inputPending()) {
        drawDeferred_ = true;
        return;
    }
    redraw();
}

bool Terminal::inputPending()
{
    if (!keysReadEarly_.empty() || decoder_.hasKey()) return true;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
}

void Terminal::redraw()
{
    drawDeferred_ = false;
    if (tooSmall()) {
        drawnCells_.clear();
        drawEnlargeMessage();
        refresh();
    } else {
        if (lastShown_ != nullptr) drawText(*lastShown_);
        refresh();
        writeToTerminal(shapeToSend_);
        shapeToSend_.clear();
        sendPicture();
    }
    // Beeps that came while keys were taken together ring once.
    if (bellPending_) ::beep();
    bellPending_ = false;
}

void Terminal::sendPicture()
{
    if (!title_ || lastShown_ == nullptr) return;
    if (title_->mode == GraphicsMode::Sixel) {
        fitSixelToWindow();
        writeToTerminal(sixelOverCells(title_->image, *lastShown_));
    } else if (title_->mode == GraphicsMode::Kitty) {
        writeToTerminal(kittyErase() + kittyUnderCells(title_->image));
    }
}

void Terminal::fitSixelToWindow()
{
    const int rows = sixelImageRows(LINES);
    if (rows == title_->imageRows) return;
    try {
        title_->image = encodeSixel(*title_->frame, graphics_->cellWidth, graphics_->cellHeight, rows);
        title_->imageRows = rows;
    } catch (const std::runtime_error&) {
        // The image as it was encoded before stays; at worst its bottom is cut off.
    }
}

void Terminal::erasePicture()
{
    if (!title_) return;
    if (title_->mode == GraphicsMode::Kitty) writeToTerminal(kittyErase());
    // Only a clear of the screen takes sixel pixels away.
    if (title_->mode == GraphicsMode::Sixel) clearok(curscr, TRUE);
}

// The query goes out whole; the answers come back through ncurses like keys, so keys typed
// meanwhile are decoded as usual and kept for the waits that follow.
TerminalGraphics Terminal::askForGraphics()
{
    const char* term = std::getenv("TERM");
    // A multiplexer keeps what it does not understand (it took the kitty query for a pane
    // title), and its answers would not be used: it is asked nothing.
    if (behindMultiplexer(term != nullptr ? term : "",
                          std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr))
        return {GraphicsMode::Quadrants};
    refresh();
    writeToTerminal(graphicsQuery());
    std::string bytes;  // one byte a code read; anything but ASCII stands as 0x80
    std::vector<ReadCode> codes;
    const Clock::time_point deadline = Clock::now() + kAnswerLimit;
    while (!deviceAttributesAnswered(bytes)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        wtimeout(stdscr, static_cast<int>(left.count()));
        const int code = wgetch(stdscr);
        if (code == ERR && terminalGone()) throw TerminationRequested{SIGHUP};
        if (code == ERR) continue;
        const int status = code >= KEY_MIN ? KEY_CODE_YES : OK;
        codes.push_back({status, code});
        bytes.push_back(status == OK && code < 0x80 ? static_cast<char>(code) : '\x80');
    }
    const std::vector<bool> answers = answerBytes(bytes);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!answers[i]) keysReadEarly_.push_back(codes[i]);

    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
    return detectGraphics(term != nullptr ? term : "", bytes, size.ws_xpixel, size.ws_ypixel, size.ws_col,
                          size.ws_row);
}

Terminal::TitlePicture Terminal::prepareTitle(const GraphicsFrame& frame)
{
    try {
        if (graphics_->mode == GraphicsMode::Sixel) {
            const int rows = sixelImageRows(LINES);
            return {GraphicsMode::Sixel, encodeSixel(frame, graphics_->cellWidth, graphics_->cellHeight, rows),
                    nullptr, std::make_unique<GraphicsFrame>(frame), rows};
        }
        if (graphics_->mode == GraphicsMode::Kitty) return {GraphicsMode::Kitty, encodeKitty(frame), nullptr, nullptr, 0};
    } catch (const std::runtime_error&) {
        // The encoder failed: the picture is drawn in characters instead.
    }
    return {GraphicsMode::Quadrants, {}, std::make_unique<QuadrantPicture>(renderQuadrants(frame)), nullptr, 0};
}

void Terminal::enterGraphics(const GraphicsFrame& frame)
{
    if (!graphics_) graphics_ = askForGraphics();
    title_ = prepareTitle(frame);
    drawnCells_.clear();
    armCrashRestore();
}

void Terminal::leaveGraphics()
{
    erasePicture();
    title_.reset();
    erase();
    drawnCells_.clear();
    armCrashRestore();
}

std::optional<Terminal::ReadCode> Terminal::nextCode(int timeoutMilliseconds)
{
    if (!keysReadEarly_.empty()) {
        const ReadCode early = keysReadEarly_.front();
        keysReadEarly_.pop_front();
        return early;
    }
    wtimeout(stdscr, timeoutMilliseconds);
    const int code = wgetch(stdscr);
    // It ends the run as a hang-up does.
    if (code == ERR && terminalGone()) throw TerminationRequested{SIGHUP};
    if (code == ERR) return std::nullopt;
    return ReadCode{code >= KEY_MIN ? KEY_CODE_YES : OK, code};
}

Key Terminal::readKey(KeyWait)
{
    for (;;) {
        if (const int signo = takePendingSignal(); signo != 0) {
            if (signo == SIGINT) return Key::of(KeyCode::Break);
            throw TerminationRequested{signo};
        }
        // Bytes that were waiting may have made no key (an answer to a query, a resize).
        if (drawDeferred_ && !inputPending()) redraw();
        if (const std::optional<Key> key = nextKey()) return *key;
    }
}

// Inside a sequence the next code is waited for only for the Esc delay, and signals wait
// until the sequence is over, as they did when the key was read in one piece.
std::optional<Key> Terminal::nextKey()
{
    std::optional<Key> key = decoder_.takeKey();
    while (!key) {
        const bool inSequence = decoder_.midSequence();
        const std::optional<ReadCode> read = nextCode(inSequence ? kEscapeDelayMilliseconds : kKeyPollMilliseconds);
        if (!read) {
            if (!inSequence) return std::nullopt;
            decoder_.delayPassed();
        } else if (read->status == KEY_CODE_YES && read->code == KEY_RESIZE) {
            if (!inSequence) {
                clearok(curscr, TRUE);
                drawnCells_.clear();
                redraw();
                return std::nullopt;
            }
            // A resize ends the sequence as the delay would, and is taken after the keys before it.
            decoder_.delayPassed();
            keysReadEarly_.push_front(*read);
        } else {
            decoder_.feed(read->status == KEY_CODE_YES ? InputCode::ofTerminfoKey(read->code)
                                                       : InputCode::ofByte(read->code));
        }
        key = decoder_.takeKey();
        if (!key && !decoder_.midSequence()) return std::nullopt;  // an answer to a query, dropped
    }
    return key;
}

int Terminal::keyDescriptor() const { return STDIN_FILENO; }

bool Terminal::breakTyped()
{
    constexpr int kCtrlC = 3;
    bool typedBreak = false;
    wtimeout(stdscr, 0);
    for (int code = wgetch(stdscr); code != ERR; code = wgetch(stdscr)) {
        const ReadCode read{code >= KEY_MIN ? KEY_CODE_YES : OK, code};
        if (read.status == OK && code == kCtrlC) typedBreak = true;
        keysReadEarly_.push_back(read);
    }
    return typedBreak;
}

void Terminal::discardTypedKeys()
{
    decoder_.discard();
    keysReadEarly_.clear();
    flushinp();
}

void Terminal::pause(std::chrono::milliseconds duration)
{
    if (drawDeferred_) redraw();
    napms(static_cast<int>(duration.count()));
}

void Terminal::beep() { bellPending_ = true; }

void Terminal::setInsertMode(bool on) { insertMode_ = on; }

}  // namespace brelko
