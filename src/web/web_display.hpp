// The screen model shown in the page: 25 rows of text in a grid the page keeps, the cursor
// in its cell, and the title frame as pixels in a canvas under the text.
#pragma once

#include <string>

#include "console/devices.hpp"

namespace brelko {

class WebDisplay final : public Display {
public:
    void show(const ScreenModel& screen) override;
    void ending(const ScreenModel& screen) override;
    void beep() override;
    void setInsertMode(bool on) override;
    void enterGraphics(const GraphicsFrame& frame) override;
    void leaveGraphics() override;
    bool showsGraphics() const override { return true; }
    bool interactive() const override { return true; }

private:
    bool insertMode_ = false;
    std::string rows_;
};

// The 25 rows of the model as UTF-8, every row its 80 cells and a line feed.
std::string screenRows(const ScreenModel& screen);

}  // namespace brelko
