// The interactive front end: the screen model shown with ncurses at the top left of the
// terminal, in its own colours, and keys decoded through terminfo. The title picture is
// shown the best way the terminal allows, found by asking it the first time one is shown.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <termios.h>

#include "console/devices.hpp"
#include "platform/picture/graphics_detection.hpp"
#include "platform/terminal/held_stderr.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/printer/printer_wait.hpp"
#include "platform/picture/title_render.hpp"

struct screen;

namespace brelko {

class Terminal final : public KeySource, public Display, public BreakWatch {
public:
    Terminal();
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Puts the terminal back as it was found; safe to call more than once.
    void restore() noexcept;

    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override;
    bool interactive() const override { return true; }
    void pause(std::chrono::milliseconds duration) override;

    void show(const ScreenModel& screen) override;
    // The last screen is drawn, and written again on the normal screen once the terminal is
    // restored, so the end ("End", a fatal report) stays readable after the program.
    void ending(const ScreenModel& screen) override;
    void beep() override;
    void setInsertMode(bool on) override;
    bool showsGraphics() const override { return true; }
    void enterGraphics(const GraphicsFrame& frame) override;
    void leaveGraphics() override;

    // While the printer waits for its destination: what is typed is read as it comes and
    // kept for the waits for a key, a Ctrl-C among it being the break key.
    int keyDescriptor() const override;
    bool breakTyped() override;

private:
    // What wgetch gave: a byte (status OK) or a key of the terminfo entry (KEY_CODE_YES).
    // Bytes are read one by one and put together as UTF-8 by the key decoder, so that a
    // malformed sequence costs one key and not the keys typed after it.
    struct ReadCode {
        int status;
        int code;
    };
    // The title picture as this terminal shows it, prepared once per enterGraphics.
    struct TitlePicture {
        GraphicsMode mode;
        std::string image;  // sixel or kitty bytes
        std::unique_ptr<QuadrantPicture> quadrants;
        // Sixel only: the frame, encoded again when the window's height changes, and the
        // cell rows the image covers.
        std::unique_ptr<GraphicsFrame> frame;
        int imageRows = 0;
    };

    // The next key: one decoded before, else codes read until the decoder completes one.
    // None after a poll with nothing typed, a resize, or an answer to a query.
    std::optional<Key> nextKey();
    // The next code typed: kept ones first, else from ncurses within the time given.
    std::optional<ReadCode> nextCode(int timeoutMilliseconds);
    void redraw();
    // True when a key, or bytes that may make one, are already waiting: the screen is brought
    // up to date once they are all taken.
    bool inputPending();
    void drawText(const ScreenModel& screen);
    void drawCell(const ScreenModel& screen, int row, int column);
    void drawEnlargeMessage();
    void placeCursor(const ScreenModel& model, int rows);
    void showCursorShape();
    bool tooSmall() const;
    // Binds the keys the entry may lack; gives the codes of the extended keys.
    std::map<int, KeyCode> bindKeys();
    void findCursorShapes();
    void takeKeysTypedBeforeStart();
    // Makes ready what a crash sends to the terminal; again whenever that changes.
    void armCrashRestore();
    TerminalGraphics askForGraphics();
    TitlePicture prepareTitle(const GraphicsFrame& frame);
    // The sixel image for the window's present height.
    void fitSixelToWindow();
    void sendPicture();
    void erasePicture();

    HeldStandardError heldError_;
    struct termios saved_ {};
    bool savedValid_ = false;
    bool active_ = false;
    ::screen* screen_ = nullptr;
    KeyDecoder decoder_;
    const ScreenModel* lastShown_ = nullptr;
    bool drawDeferred_ = false;
    bool bellPending_ = false;
    // The cells as last drawn, so an update draws only what changed; empty after anything
    // that leaves the terminal's screen other than the model (a clear, a resize, the title).
    std::vector<char32_t> drawnCells_;
    std::optional<TerminalGraphics> graphics_;
    std::optional<TitlePicture> title_;
    std::deque<ReadCode> keysReadEarly_;
    bool insertMode_ = false;
    // Whether the locale's codeset shows the quadrant characters, and typed bytes are UTF-8.
    bool utf8Locale_ = true;
    // DECSCUSR through terminfo where the entry has it: an underline in overwrite mode, a
    // block in insert mode, and the terminal's own shape again at the end.
    std::string blockCursor_, underlineCursor_, usualCursor_;
    bool shapeSent_ = false;
    bool blockShown_ = false;
    std::string shapeToSend_;
    std::vector<std::string> lastRows_;
};

}  // namespace brelko
