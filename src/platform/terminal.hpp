// The interactive front end: the screen model shown with ncurses at the top left of the
// terminal, light grey on black, and keys decoded through terminfo.
#pragma once

#include <map>
#include <string>
#include <vector>
#include <termios.h>

#include "console/devices.hpp"

struct screen;

namespace brelko {

class Terminal final : public KeySource, public Display {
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
    void enterGraphics(const GraphicsFrame& frame) override;
    void leaveGraphics() override;

private:
    Key decode(int status, wint_t code) const;
    void redraw();
    void drawText(const ScreenModel& screen);
    void drawEnlargeMessage();
    bool tooSmall() const;
    void bindKeys();

    struct termios saved_ {};
    bool savedValid_ = false;
    bool active_ = false;
    ::screen* screen_ = nullptr;
    std::map<int, KeyCode> extendedKeys_;
    const ScreenModel* lastShown_ = nullptr;
    const GraphicsFrame* graphics_ = nullptr;
    bool insertMode_ = false;
    std::vector<std::string> lastRows_;
};

}  // namespace brelko
