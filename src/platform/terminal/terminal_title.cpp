// Asking for the terminal's graphics and keeping its title picture; see terminal_title.hpp.
// A picture in pixels is sent straight to the terminal, after ncurses has drawn.
#include "platform/terminal/terminal_title.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <utility>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/picture/title_overlay.hpp"
#include "platform/process/write_all.hpp"
#include "platform/terminal/terminal_environment.hpp"

namespace brelko {

namespace {

constexpr std::chrono::milliseconds kAnswerLimit{200};

void writeToTerminal(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }

}  // namespace

// The query goes out whole, after what ncurses has to send, and only where it cannot be
// printed (graphics_detection.hpp): an unknown terminal is first asked its device attributes
// alone, and the rest only where that answer shows a terminal that ignores what it does not
// know. Each wait has the limit of one answer.
TerminalGraphics TerminalTitle::ask(TerminalKeys& keys)
{
    const TerminalEnvironment environment = currentTerminalEnvironment();
    const QueryPlan plan = queryPlan(environment);
    if (plan == QueryPlan::None) return {GraphicsMode::Quadrants};
    refresh();
    if (plan == QueryPlan::DeviceFirst) {
        writeToTerminal(deviceAttributesQuery());
        if (!ignoresUnknownStrings(keys.readAnswers(kAnswerLimit))) return {GraphicsMode::Quadrants};
    }
    writeToTerminal(graphicsQuery());
    const std::string answers = keys.readAnswers(kAnswerLimit);
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
    return detectGraphics(environment.term, answers, size.ws_xpixel, size.ws_ypixel, size.ws_col, size.ws_row);
}

// Where the encoder fails, the picture is drawn in characters instead.
TerminalTitle::Picture TerminalTitle::prepare(const GraphicsFrame& frame)
{
    if (graphics_->mode == GraphicsMode::Sixel) {
        const int rows = sixelImageRows(LINES);
        if (Outcome<std::string> sixel = encodeSixel(frame, graphics_->cellWidth, graphics_->cellHeight, rows))
            return {GraphicsMode::Sixel, std::move(sixel.value()), nullptr, std::make_unique<GraphicsFrame>(frame),
                    rows};
    }
    if (graphics_->mode == GraphicsMode::Kitty) {
        if (Outcome<std::string> kitty = encodeKitty(frame))
            return {GraphicsMode::Kitty, std::move(kitty.value()), nullptr, nullptr, 0};
    }
    return {GraphicsMode::Quadrants, {}, std::make_unique<QuadrantPicture>(renderQuadrants(frame)), nullptr, 0};
}

void TerminalTitle::enter(const GraphicsFrame& frame, TerminalKeys& keys)
{
    if (!graphics_) graphics_ = ask(keys);
    picture_ = prepare(frame);
    if (picture_->mode == GraphicsMode::Kitty) changes_.made(TerminalChange::Image, kittyErase());
}

void TerminalTitle::leave()
{
    if (!picture_) return;
    changes_.undo(TerminalChange::Image);
    // Only a clear of the screen takes sixel pixels away.
    if (picture_->mode == GraphicsMode::Sixel) clearok(curscr, TRUE);
    picture_.reset();
}

const QuadrantCell* TerminalTitle::quadrantAt(int row, int column) const
{
    if (!picture_ || !picture_->quadrants) return nullptr;
    return &(*picture_->quadrants)[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

void TerminalTitle::sendOver(const ScreenModel& model)
{
    if (!picture_) return;
    if (picture_->mode == GraphicsMode::Sixel) {
        fitSixelToWindow();
        writeToTerminal(sixelOverCells(picture_->image, model));
    } else if (picture_->mode == GraphicsMode::Kitty) {
        writeToTerminal(kittyErase() + kittyUnderCells(picture_->image));
    }
}

void TerminalTitle::fitSixelToWindow()
{
    const int rows = sixelImageRows(LINES);
    if (rows == picture_->imageRows) return;
    // Where the encoder fails, the image as it was encoded before stays; at worst its bottom
    // is cut off.
    if (Outcome<std::string> sixel = encodeSixel(*picture_->frame, graphics_->cellWidth, graphics_->cellHeight, rows)) {
        picture_->image = std::move(sixel.value());
        picture_->imageRows = rows;
    }
}

}  // namespace brelko
