// The terminal's keys: the codes ncurses reads (bytes, and the keys the terminfo entry names)
// decoded into keys (key_decoder.hpp). Codes read before they are wanted (typed before the
// start, among the answers to the graphics query, while the printer waits) are kept in order
// for the waits that follow. While the printer waits, this is its break watch.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "console/devices.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace brelko {

class TerminalKeys final : public BreakWatch {
public:
    // Takes the key table of the entry (key_table.hpp) and what was typed before the start;
    // `crWasLf`: that was read with CR turned into LF.
    TerminalKeys(bool utf8Locale, bool crWasLf);

    // What one look at the keyboard gave: a key, a resize of the window, or neither (nothing
    // typed for a while, or an answer to a query, dropped).
    struct Event {
        std::optional<Key> key;
        bool resized = false;
    };
    Event next();
    // True when a key, or codes that may make one, are waiting to be taken.
    bool inputPending();
    // Forgets every key typed and not yet taken.
    void discard();
    // What the terminal sends until it holds the answer to the device attributes request, or
    // `limit` has passed; the keys typed among it are kept. One byte a code: ASCII as it is,
    // anything else 0x80.
    std::string readAnswers(std::chrono::milliseconds limit);

    int keyDescriptor() const override;
    bool breakTyped() override;
    // Whether breakTyped read a resize since this was last asked.
    bool takeResizeRead();

private:
    // What wgetch gave: a byte (status OK) or a key of the terminfo entry (KEY_CODE_YES).
    // Bytes are read one by one and put together as UTF-8 by the key decoder, so that a
    // malformed sequence costs one key and not the keys typed after it.
    struct ReadCode {
        int status;
        int code;
    };

    // The next code typed: kept ones first, else from ncurses within the time given.
    std::optional<ReadCode> nextCode(int timeoutMilliseconds);
    void takeKeysTypedBeforeStart(bool crWasLf);

    KeyDecoder decoder_;
    std::deque<ReadCode> keysReadEarly_;
    bool resizeRead_ = false;
};

}  // namespace brelko
