// An X server of the test's own (Xvfb) and what the real-terminal tests do on it: start a
// program in a process group of its own, find its window, give it the keyboard focus, send
// it real key events (xdotool, through XTEST), and take screenshots (ImageMagick's import).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/png_pixels.hpp"

namespace brelko::testing {

// A program started in a session and process group of its own, its output going to `log`;
// the whole group is ended (SIGTERM, then SIGKILL) and reaped when this goes.
class BackgroundProcess {
public:
    // `env` is the child's whole environment; `passedAsFd3`, when not -1, becomes its fd 3.
    BackgroundProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
                      int passedAsFd3 = -1);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool running();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

struct WindowGeometry {
    int width = 0, height = 0;
};

class XDisplay {
public:
    // Starts Xvfb (1024 x 768, 24 bits) on a free display; error() says why it could not.
    explicit XDisplay(const std::string& folder);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& error() const { return error_; }
    // NAME=VALUE entries for a program on this display, over the tests' own environment
    // (child_environment.hpp), without what the terminal the tests run in left behind.
    std::vector<std::string> environment(const std::vector<std::string>& chosen) const;
    // The window whose title is `title`, once it is mapped; nullopt after `limit`.
    std::optional<std::string> findWindow(const std::string& title, std::chrono::milliseconds limit) const;
    // The keyboard focus to the window, and the pointer into it.
    void focus(const std::string& window) const;
    WindowGeometry geometry(const std::string& window) const;
    // X key names as xdotool knows them (Home, ctrl+End, alt+a, eacute), pressed in turn.
    void keys(const std::vector<std::string>& names) const;
    void type(const std::string& text) const;
    // The window's picture, kept at `path` (PNG) and returned decoded.
    RgbPicture screenshot(const std::string& window, const std::string& path) const;

private:
    std::string xdotool(const std::vector<std::string>& arguments) const;

    std::string display_;
    std::string error_;
    std::optional<BackgroundProcess> server_;
};

}  // namespace brelko::testing
