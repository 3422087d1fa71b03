// The interactive front end, made of its parts: the session (set up, restored whatever the
// end), the keys (decoded through terminfo; the break watch while the printer waits), the
// screen (the model drawn with ncurses, the cursor's shapes) and the title picture, shown the
// best way the terminal allows.
#pragma once

#include "console/devices.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_screen.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "platform/terminal/terminal_title.hpp"

namespace brelko {

class Terminal final : public KeySource, public Display, public BreakWatch {
public:
    // Throws std::runtime_error when the terminal cannot be used.
    Terminal();
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Puts the terminal back as it was found; safe to call more than once.
    void restore() noexcept;

    // What the printer watches while it waits for its destination: what is typed is read as
    // it comes and kept for the waits for a key, a Ctrl-C among it being the break key; the
    // screen is drawn again meanwhile after a resize or a continue.
    BreakWatch& breakWatch() { return *this; }
    int keyDescriptor() const override { return keys_.keyDescriptor(); }
    bool breakTyped() override;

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

private:
    // After a continue the modes are set again; after that or a resize every cell is drawn.
    void catchUp(bool resized);

    TerminalSession session_;
    TerminalKeys keys_;
    TerminalTitle title_;
    TerminalScreen screen_;
};

}  // namespace brelko
