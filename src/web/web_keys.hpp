// Keys from the page: the page's script turns keydown and paste events into keys and keeps
// them in a queue; a wait for a key yields to the browser until one is there.
#pragma once

#include "console/devices.hpp"

namespace brelko {

class WebKeySource final : public KeySource {
public:
    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override;
    bool interactive() const override { return true; }
    void pause(std::chrono::milliseconds duration) override;
};

// A key as one number between the page and the program: the key code above bit 21, the
// character (a code point, at most U+10FFFF) below.
Key keyFromPage(int packed);

}  // namespace brelko
