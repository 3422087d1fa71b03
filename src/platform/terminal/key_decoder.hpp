// From what the terminal delivers to keys: the codes wgetch gives in keypad mode (bytes, and
// the keys the terminfo entry names) become Key values. Bytes are put together as UTF-8, an
// Esc waits for the rest of a sequence the entry does not name, and the terminal's answers to
// a query are dropped. Pure: the Esc delay passing is an input like the codes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/key.hpp"
#include "platform/terminal/key_table.hpp"

namespace brelko {

enum class CodeKind {
    Byte,         // a byte of the input (wgetch's status OK)
    TerminfoKey,  // a key of the terminfo entry (KEY_CODE_YES): KEY_LEFT, an extended key, ...
};

struct InputCode {
    CodeKind kind;
    int value;

    static InputCode ofByte(int byte) { return {CodeKind::Byte, byte}; }
    static InputCode ofTerminfoKey(int code) { return {CodeKind::TerminfoKey, code}; }
};

// A code gives at most one key. A whole escape sequence that is a form of the key table
// taken for the entry is that key; any other is a key without a character. Each byte that is
// not part of a valid UTF-8 character is the character U+FFFD, as it is wherever text is
// decoded, and the code that broke a character off is read again on its own. A key that comes after an Esc within the delay, a character or a
// key of the entry, is that key pressed with Alt; everything else after an Esc that turns out
// to begin no sequence is read again after the Esc key.
class KeyDecoder {
public:
    // The keys of the entry in use and the forms it leaves free. With `highBitIsAlt` (a
    // terminal with a meta key, in a locale that is not UTF-8) a byte from 128 up is a key
    // pressed with Alt and begins no character.
    explicit KeyDecoder(KeyTable keys = KeyTable{}, bool highBitIsAlt = false);

    // A code read. The keys it completes are kept, in the order typed, for takeKey.
    void feed(InputCode code);
    // Nothing came within the Esc delay: the sequence begun ends with what it has. What came
    // after an Esc is read again, and may begin a sequence that waits for the delay in its turn.
    void delayPassed();
    // The next key decoded and not yet taken.
    std::optional<Key> takeKey();
    // A key is decoded and not yet taken.
    bool hasKey() const { return taken_ < keys_.size(); }
    // A sequence is begun: the next code belongs to it only if it comes within the Esc delay.
    bool midSequence() const { return pending_ != Pending::None; }
    // Forgets the keys not taken and the sequence begun, as the typed keys are dropped.
    void discard();
    const KeyTable& keyTable() const { return table_; }

private:
    enum class Pending { None, Escape, Character };

    void take(InputCode code);
    void start(InputCode code);
    void continueEscape(InputCode code);
    void continueCharacter(InputCode code);
    void endEscape();
    void endCharacter();
    void takeCodesReadAgain();

    KeyTable table_;
    bool highBitIsAlt_ = false;
    Pending pending_ = Pending::None;
    bool altCharacter_ = false;         // the character begun came right after an Esc
    std::string bytes_;                 // the sequence so far, from its ESC or lead byte
    std::size_t characterLength_ = 0;   // the bytes the character begun takes
    std::vector<InputCode> afterEsc_;   // every code since the ESC, to be read again if no sequence
    std::vector<InputCode> readAgain_;  // the codes to read again, the next one last
    std::vector<Key> keys_;             // decoded, from keys_[taken_] on not yet taken
    std::size_t taken_ = 0;
};

}  // namespace brelko
