// The screen model shown in the page: 25 rows of text in a grid the page keeps, the cursor
// in its cell, and the title frame as pixels in a canvas under the text. While typed keys
// wait to be read the screen is not drawn, as a terminal takes a paste in before it draws,
// and the beeps meanwhile ring once.
#pragma once

#include <string>

#include "console/devices.hpp"

namespace brelko {

class WebDisplay final : public Display {
public:
    void show(const ScreenModel& screen) override;
    void clearing(const ScreenModel& screen) override;
    void ending(const ScreenModel& screen) override;
    void beep() override;
    void setInsertMode(bool on) override;
    void enterGraphics(const GraphicsFrame& frame) override;
    void leaveGraphics() override;
    bool showsGraphics() const override { return true; }
    bool interactive() const override { return true; }

    // Draws the screen shown last if it was put off, and rings a beep that came meanwhile
    // once no typed key is left.
    void drawPutOff();

private:
    void draw(int row, int column);

    const ScreenModel* putOff_ = nullptr;
    bool insertMode_ = false;
    bool bellPending_ = false;
    std::string rows_;
    // The last screen that had text on it when it was cleared: the end shows it when the
    // program's last act was to clear the screen, so the last thing seen stays readable.
    std::string lastFilledRows_;
};

}  // namespace brelko
