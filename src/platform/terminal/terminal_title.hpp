// The title picture on this terminal. The form it takes is asked of the terminal the first
// time (graphics_detection.hpp); the picture is then made from the frame in that form and,
// until the title is left, sent after ncurses has drawn the cells (pixels) or drawn in the
// cells themselves (quadrant characters).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/graphics_frame.hpp"
#include "console/screen_model.hpp"
#include "platform/picture/graphics_detection.hpp"
#include "platform/picture/title_render.hpp"
#include "platform/terminal/terminal_changes.hpp"
#include "platform/terminal/terminal_keys.hpp"

namespace brelko {

class TerminalTitle {
public:
    explicit TerminalTitle(TerminalChanges& changes) : changes_(changes) {}

    // Makes the picture; the first time, asks the terminal how, keeping the keys typed meanwhile.
    void enter(const GraphicsFrame& frame, TerminalKeys& keys);
    void leave();
    bool shown() const { return picture_.has_value(); }
    // The terminal's answer to the version query, once it was asked; empty without one.
    std::string_view terminalVersion() const
    {
        return graphics_ ? std::string_view(graphics_->version) : std::string_view();
    }
    // The quadrant cell at (row, column), from 1, or null where the picture is not in cells.
    const QuadrantCell* quadrantAt(int row, int column) const;
    // After ncurses has drawn `model`: the picture in pixels over or under its cells.
    void sendOver(const ScreenModel& model);

private:
    // The title picture as this terminal shows it, prepared once per enter.
    struct Picture {
        GraphicsMode mode;
        std::string image;  // sixel or kitty bytes
        std::unique_ptr<QuadrantPicture> quadrants;
        // Sixel only: the frame, encoded again when the window's height changes, and the
        // cell rows the image covers.
        std::unique_ptr<GraphicsFrame> frame;
        int imageRows = 0;
    };

    TerminalGraphics ask(TerminalKeys& keys);
    Picture prepare(const GraphicsFrame& frame);
    // The sixel image for the window's present height.
    void fitSixelToWindow();

    TerminalChanges& changes_;
    std::optional<TerminalGraphics> graphics_;
    std::optional<Picture> picture_;
};

}  // namespace brelko
