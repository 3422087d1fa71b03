// The title dialogue against displays of both kinds: one that shows pictures gets the whole
// frame once and leaves it after the key; one that cannot show them (a transcript) gets the
// four texts and is never handed a frame.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.hpp"
#include "console/graphics_frame.hpp"
#include "console/screen_model.hpp"
#include "support/scripted_console.hpp"
#include "title/title_frame.hpp"
#include "title/title_screen.hpp"

namespace brelko {
namespace {

class GraphicsRecorder final : public Display {
public:
    explicit GraphicsRecorder(bool graphics) : graphics_(graphics) {}
    void show(const ScreenModel& screen) override
    {
        textsShown = true;
        for (const TitleText& text : kTitleTexts)
            if (screen.rowText(text.row).find(text.text) == std::string::npos) textsShown = false;
    }
    bool showsGraphics() const override { return graphics_; }
    void enterGraphics(const GraphicsFrame& frame) override { frames.push_back(frame); }
    void leaveGraphics() override { ++leaves; }
    bool interactive() const override { return graphics_; }

    std::vector<GraphicsFrame> frames;
    int leaves = 0;
    bool textsShown = false;

private:
    bool graphics_;
};

TEST(TitleScreen, FrameGoesOnlyToADisplayThatShowsIt)
{
    GraphicsFrame expected = drawTitleFrame();
    clearTextCells(expected);
    struct Case {
        const char* name;
        bool graphics;
        std::size_t frames;
    };
    for (const Case& c : {Case{"picture display", true, 1}, Case{"transcript", false, 0}}) {
        testing::ScriptedKeys keys;
        testing::MemoryPrinter printer;
        GraphicsRecorder display(c.graphics);
        Console console(keys, display, printer);
        keys.line("");
        drawTitleScreen(console);
        EXPECT_TRUE(display.textsShown) << c.name;
        ASSERT_EQ(display.frames.size(), c.frames) << c.name;
        EXPECT_EQ(display.leaves, static_cast<int>(c.frames)) << c.name;
        if (c.frames == 1) {
            EXPECT_TRUE(display.frames.front() == expected) << c.name;
        }
    }
}

// Alt pressed alone (as on the way to Alt-Tab) does not leave the title; the key after it does,
// and nothing after that key is taken.
TEST(TitleScreen, AltAloneDoesNotLeaveTheTitle)
{
    const struct {
        const char* name;
        std::vector<Key> keys;
        std::size_t left;  // keys left unread after the title
    } cases[] = {
        {"a letter", {Key::printable(U'x'), Key::printable(U'y')}, 1},
        {"Alt, then a letter", {Key::of(KeyCode::Alt), Key::printable(U'x'), Key::printable(U'y')}, 1},
        {"Alt twice, then Enter", {Key::of(KeyCode::Alt), Key::of(KeyCode::Alt), Key::of(KeyCode::Enter)}, 0},
    };
    for (const auto& c : cases) {
        testing::ScriptedKeys keys;
        testing::MemoryPrinter printer;
        GraphicsRecorder display(false);
        Console console(keys, display, printer);
        for (const Key& key : c.keys) keys.press(key);
        drawTitleScreen(console);
        EXPECT_EQ(keys.remaining(), c.left) << c.name;
    }
}

TEST(TitleScreen, PictureIsLeftWhenInputEndsAtTheTitle)
{
    testing::ScriptedKeys keys;
    testing::MemoryPrinter printer;
    GraphicsRecorder display(true);
    Console console(keys, display, printer);
    EXPECT_THROW(drawTitleScreen(console), InputEnded);
    EXPECT_EQ(display.frames.size(), 1u);
    EXPECT_EQ(display.leaves, 1);
}

}  // namespace
}  // namespace brelko
