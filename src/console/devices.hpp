// The small interfaces that the platform implements for the console services: where keys
// come from, where the screen model is shown, where printed bytes go, and the keyboard as a
// printer watches it while it waits for its destination.
#pragma once

#include <chrono>
#include <string_view>

#include "console/key.hpp"

namespace brelko {

class ScreenModel;
struct ScreenRow;
class GraphicsFrame;

// A wait for a single key or for the keys of a typed line; a script of whole lines
// needs to know which one is being asked for.
enum class KeyWait { Single, Line };

// Thrown by a key source whose input has run out before the program ended.
struct InputEnded {};
// Thrown by a display that can no longer show anything (a transcript that cannot be written).
struct DisplayLost {};

class KeySource {
public:
    virtual ~KeySource() = default;
    virtual Key readKey(KeyWait wait) = 0;
    // Drops every key already typed and not yet read.
    virtual void discardTypedKeys() = 0;
    // False when the keys come from a file or pipe.
    virtual bool interactive() const = 0;
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

class Display {
public:
    virtual ~Display() = default;
    // Shows the model as it stands; called before every wait for a key.
    virtual void show(const ScreenModel& screen) = 0;
    // Called with the screen as it stands just before rows 1 to 24 are blanked.
    virtual void clearing(const ScreenModel& screen) { (void)screen; }
    // Called with row 1 as it leaves the top of the window by a scroll.
    virtual void scrolledOff(const ScreenRow& row) { (void)row; }
    // Called once when the program ends, with the screen left behind.
    virtual void ending(const ScreenModel& screen) { (void)screen; }
    virtual void beep() {}
    virtual void setInsertMode(bool on) { (void)on; }
    // True when the display can show the title's picture (pixels or blocks); the picture is
    // drawn only for a display that can show it.
    virtual bool showsGraphics() const { return false; }
    // The graphic title: the frame is shown under the model's text cells until it is left.
    virtual void enterGraphics(const GraphicsFrame& frame) { (void)frame; }
    virtual void leaveGraphics() {}
    // False when the screen goes to a file or pipe.
    virtual bool interactive() const = 0;
};

// A printer destination. open() and write() report failures by throwing FatalError.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual void open() = 0;
    virtual void write(std::string_view bytes) = 0;
    // The user was asked to set the paper up and has done so: what follows begins a new
    // sheet. Nothing is sent; a paper that is shown (the page's) lays out its sheets by it.
    virtual void paperSetUp() {}
    // Ends the destination: submits a spooled job, closes a device. Never throws.
    virtual void close() noexcept = 0;
};

// The keyboard as a printer port watches it while it waits: a terminal implements it, a
// printer uses it, and neither knows the other.
class BreakWatch {
public:
    virtual ~BreakWatch() = default;
    // The descriptor keys arrive on, or -1 when no keyboard is watched.
    virtual int keyDescriptor() const = 0;
    // Reads what has been typed, without waiting, and keeps it for the waits that follow.
    // True when the break key is among it.
    virtual bool breakTyped() = 0;
};

}  // namespace brelko
