// The terminal's parts put together; see terminal.hpp. A wait for a key brings the screen up
// to date once the keys already typed are taken.
#include "platform/terminal/terminal.hpp"

#include <csignal>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "console/console.hpp"
#include "platform/process/signals.hpp"

namespace brelko {

Terminal::Terminal()
    : keys_(session_.utf8Locale(), session_.crWasLf()),
      title_(session_.changes()),
      screen_(session_.changes(), title_, session_.utf8Locale())
{
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() noexcept { session_.restore(screen_.takeLastRows()); }

Key Terminal::readKey(KeyWait)
{
    for (;;) {
        // At a wait for a key, a break is the break key.
        const Interruption interruption = pendingInterruption(SignalTaking::TakeAny);
        if (interruption.kind == Interruption::Kind::Break) return Key::of(KeyCode::Break);
        if (interruption.kind == Interruption::Kind::End) throw TerminationRequested{interruption.signal};
        catchUp(false);
        // Bytes that were waiting may have made no key (an answer to a query, a resize).
        if (screen_.drawDeferred() && !keys_.inputPending()) screen_.redraw();
        const TerminalKeys::Event event = keys_.next();
        if (event.resized) screen_.resized();
        if (event.key) return *event.key;
    }
}

void Terminal::discardTypedKeys() { keys_.discard(); }

bool Terminal::breakTyped()
{
    const bool typedBreak = keys_.breakTyped();
    catchUp(keys_.takeResizeRead());
    return typedBreak;
}

// The shell puts its own modes back when the job stops, and whatever it wrote meanwhile is on
// the screen; a window made too small and grown back has lost what it showed.
void Terminal::catchUp(bool resized)
{
    const bool continued = takeContinued();
    if (continued) session_.continued();
    if (continued || resized) screen_.resized();
}

void Terminal::pause(std::chrono::milliseconds duration)
{
    if (screen_.drawDeferred()) screen_.redraw();
    napms(static_cast<int>(duration.count()));
}

void Terminal::show(const ScreenModel& model) { screen_.show(model, keys_.inputPending()); }

void Terminal::ending(const ScreenModel& model) { screen_.ending(model); }

void Terminal::beep() { screen_.beep(); }

void Terminal::setInsertMode(bool on) { screen_.setInsertMode(on); }

void Terminal::enterGraphics(const GraphicsFrame& frame)
{
    title_.enter(frame, keys_);
    screen_.knowVersion(title_.terminalVersion());
    screen_.forgetDrawn();
}

void Terminal::leaveGraphics()
{
    title_.leave();
    screen_.erase();
}

}  // namespace brelko
