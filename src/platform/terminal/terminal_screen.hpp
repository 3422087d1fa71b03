// The screen model drawn with ncurses at the top left of the window: at each update only the
// cells that changed, in the terminal's own colours (the title's in colour pairs of its own),
// the cursor an underline in overwrite mode and a block in insert mode, and the title picture
// over or in the cells while it is shown. A window too small for the screen gets a message
// asking for a larger one instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.hpp"
#include "platform/terminal/terminal_changes.hpp"
#include "platform/terminal/terminal_title.hpp"

namespace brelko {

class TerminalScreen {
public:
    TerminalScreen(TerminalChanges& changes, TerminalTitle& title, bool utf8Locale);

    // Shows the model now or, while typed input waits to be taken, once it has been.
    void show(const ScreenModel& model, bool inputPending);
    bool drawDeferred() const { return drawDeferred_; }
    void redraw();
    // The window changed its size: everything is drawn again.
    void resized();
    // Blanks the window; the next update draws every cell.
    void erase();
    // Every cell is drawn at the next update (the title picture came or went).
    void forgetDrawn() { drawnCells_.clear(); }
    // The last screen is drawn, and kept to be written again on the normal screen once the
    // terminal is restored, so the end ("End", a fatal report) stays readable after the program.
    void ending(const ScreenModel& model);
    std::vector<std::string> takeLastRows();
    void beep() { bellPending_ = true; }
    void setInsertMode(bool on) { insertMode_ = on; }
    // The terminal's answer to the version query: DECSCUSR where it names a terminal that
    // takes it and the entry has no Ss.
    void knowVersion(std::string_view version);

private:
    void drawText(const ScreenModel& screen);
    void drawCell(const ScreenModel& screen, int row, int column);
    void drawEnlargeMessage();
    void placeCursor(const ScreenModel& model, int rows);
    void showCursorShape();
    bool tooSmall() const;
    void findCursorShapes();

    TerminalChanges& changes_;
    TerminalTitle& title_;
    bool utf8Locale_;
    // The title's blanks are written, not erased (writtenBlank in terminal_screen.cpp).
    bool writeBlanks_;
    const ScreenModel* lastShown_ = nullptr;
    bool drawDeferred_ = false;
    bool bellPending_ = false;
    // The cells as last drawn, so an update draws only what changed; empty after anything
    // that leaves the terminal's screen other than the model (a clear, a resize, the title).
    std::vector<char32_t> drawnCells_;
    bool insertMode_ = false;
    // DECSCUSR through terminfo where the entry has it: an underline in overwrite mode, a
    // block in insert mode, and the terminal's own shape again at the end.
    std::string blockCursor_, underlineCursor_, usualCursor_;
    bool blockShown_ = false;
    std::string shapeToSend_;
    std::vector<std::string> lastRows_;
};

}  // namespace brelko
