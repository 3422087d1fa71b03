// Escape sequences that ncurses does not decode as keys: the terminal's answers to the
// graphics query, which arrive on the same input as the keys and in any order with them,
// and the sequences of keys the terminfo entry does not name. Pure functions of the bytes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/terminal/key_table.hpp"

namespace brelko {

enum class SequenceKind {
    NotASequence,  // ESC followed by something else: the Esc key, then other keys
    Incomplete,    // the bytes end inside a sequence
    Answer,        // a report from the terminal: device attributes, a size, an APC or DCS string
    UnknownKey,    // a complete control sequence (ESC [ ...) or SS3 (ESC O x) of some key
};

struct SequenceScan {
    SequenceKind kind;
    std::size_t length;  // bytes of the sequence; 1 (the ESC) for NotASequence
};

// `bytes` begins with ESC.
SequenceScan scanSequence(std::string_view bytes);

// For each byte, whether it belongs to the answers to the query: every escape sequence counts,
// including one cut off by the end of the bytes, since the keys of the terminfo entry are
// decoded before this, except a form of a key that `keys` takes. The rest was typed.
std::vector<bool> answerBytes(std::string_view bytes, const KeyTable& keys);

// True once the bytes hold a complete answer to the device attributes request, the last of
// the query, so nothing more is to come.
bool deviceAttributesAnswered(std::string_view bytes);

}  // namespace brelko
