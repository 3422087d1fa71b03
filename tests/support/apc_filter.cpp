// The APC strings taken out of a terminal's output before libvterm sees it.
#include "support/apc_filter.hpp"

namespace brelko::testing {

std::string ApcFilter::pass(std::string_view bytes)
{
    constexpr char kEsc = '\033';
    constexpr char kCancel = '\030';
    constexpr char kSubstitute = '\032';
    std::string shown;
    for (char c : bytes) {
        switch (state_) {
        case State::Ground:
            if (c == kEsc)
                state_ = State::Escape;
            else
                shown += c;
            break;
        case State::Escape:
            if (c == '_') {
                state_ = State::String;
                break;
            }
            shown += kEsc;
            if (c != kEsc) {
                shown += c;
                state_ = State::Ground;
            }
            break;
        case State::String:
            if (c == kEsc)
                state_ = State::StringEscape;
            else if (c == kCancel || c == kSubstitute)
                state_ = State::Ground;
            break;
        case State::StringEscape:
            // ST ends the string; an ESC followed by anything else ends it and starts a sequence.
            if (c == '\\') {
                state_ = State::Ground;
            } else if (c == '_') {
                state_ = State::String;
            } else if (c == kEsc) {
                state_ = State::Escape;
            } else {
                shown += kEsc;
                shown += c;
                state_ = State::Ground;
            }
            break;
        }
    }
    return shown;
}

}  // namespace brelko::testing
