// The line editor's state: the typed line, the cursor and insert mode, changed one key at
// a time. It knows nothing of the screen; the prompts show the line and sound the beep.
#pragma once

#include <cstddef>
#include <string>

#include "console/key.hpp"

namespace brelko {

enum class EditOutcome {
    Continue,  // the key was handled (or had nothing to do); keep reading keys
    Finished,  // Enter: the line is the answer
    Beep,      // the key, or the rest of a Tab's blanks, was refused; keep reading keys
    Break,     // the break key: the program ends
};

// Choices beyond the key table:
// - a word is a run of letters and digits: ASCII ones and the Latin letters U+00C0..U+024F
//   (but × and ÷); Ctrl-Left with no word start before the cursor goes to the start of the
//   line, Ctrl-Right with no word start after it goes to the end;
// - Up and Down beep and, being arrow keys, switch insert mode off;
// - Backspace on an empty line, Del at the end, Left at the start do nothing;
// - Tab types its blanks one by one; those beyond the length limit are refused (Beep);
// - a character key holding a control code point (below 32, 127, 128..159) or no valid
//   code point (a surrogate, above U+10FFFF) is refused, so the line never holds one.
class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;

    EditOutcome apply(const Key& key);

    const std::u32string& line() const { return line_; }
    std::string text() const;                       // the line as UTF-8
    std::size_t cursor() const { return cursor_; }  // may equal line().size()
    bool insertMode() const { return insertMode_; }

private:
    EditOutcome type(char32_t c);
    EditOutcome typeTab();
    EditOutcome backspace();
    EditOutcome deleteUnderCursor();
    EditOutcome moveRight();
    std::size_t previousWordStart() const;
    std::size_t nextWordStart() const;
    bool startsWord(std::size_t position) const;

    std::u32string line_;
    std::size_t cursor_ = 0;
    bool insertMode_ = false;
};

}  // namespace brelko
