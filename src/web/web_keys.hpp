// Keys from the page: the page's script turns key, input and paste events into keys and keeps
// them in a queue; a wait for a key takes one from it, and yields to the browser only when the
// queue is empty.
#pragma once

#include "console/devices.hpp"

namespace brelko {

class WebDisplay;

class WebKeySource final : public KeySource {
public:
    // What the display put off while keys were waiting is drawn before the program waits.
    explicit WebKeySource(WebDisplay& display) : display_(display) {}

    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override;
    bool interactive() const override { return true; }
    void pause(std::chrono::milliseconds duration) override;

private:
    WebDisplay& display_;
};

// A key as one number between the page and the program: the key code from bit 21 up, the
// character (a code point, at most U+10FFFF) below. The page's copy of these numbers is made
// from here when the site is built.
inline constexpr int kPageCharacterBits = 21;

// Ctrl with a letter comes from the page as the code the terminal receives for it (1 to 26)
// and is read as the terminal reads that byte: Ctrl-H is Backspace, Ctrl-I Tab, Ctrl-M Enter,
// Ctrl-J what is left of Ctrl-Enter; Ctrl-C stays a control key, the break key at a line prompt.
Key keyFromPage(int packed);

// True when the page holds keys typed and not yet read (a paste being typed included).
bool pageKeysPending();

}  // namespace brelko
