// libvterm 0.1.4 does not know APC strings and would draw their payload as text, where an
// xterm ignores them (the kitty graphics protocol uses them): this takes them out of a byte
// stream that may arrive in pieces.
#pragma once

#include <string>
#include <string_view>

namespace brelko::testing {

class ApcFilter {
public:
    // The bytes without the APC strings in them; an ESC at the end is held until the next
    // piece shows what it starts.
    std::string pass(std::string_view bytes);

private:
    enum class State { Ground, Escape, String, StringEscape };
    State state_ = State::Ground;
};

}  // namespace brelko::testing
