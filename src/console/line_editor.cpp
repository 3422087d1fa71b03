// The line editor's key table: each key changes the line, the cursor and insert mode, and
// says whether reading goes on.
#include "console/line_editor.hpp"

#include "console/utf8.hpp"

namespace brelko {

namespace {

constexpr std::size_t kTabWidth = 8;
constexpr char32_t kCtrlT = 20;

bool isPrintable(char32_t c)
{
    const bool invalid = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
    return !isControlCharacter(c) && !invalid;
}

// Underscores, hyphens and apostrophes lie outside every range here and so separate words: "don't"
// has word starts at 0 and at 4, the "t" after the apostrophe.
bool isWordCharacter(char32_t c)
{
    const bool asciiLetterOrDigit = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    const bool latinLetter = c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
    return asciiLetterOrDigit || latinLetter;
}

// Ctrl-T does nothing; every other control key is refused.
EditOutcome controlKey(char32_t code) { return code == kCtrlT ? EditOutcome::Continue : EditOutcome::Beep; }

}  // namespace

// kMaxLength counts code points, not bytes, so the UTF-8 answer can be longer than 255 bytes when
// letters beyond ASCII are typed.
std::string LineEditor::text() const { return encodeUtf8(line_); }

// Every branch keeps cursor_ between 0 and line_.size(). The string calls rely on this, because
// insert and erase throw std::out_of_range for a position past the end. Typing, Tab, Backspace and
// Delete leave insert mode as it is; the arrow keys, Home, End, Ctrl-End, Escape and Enter switch
// it off.
EditOutcome LineEditor::apply(const Key& key)
{
    switch (key.code) {
    case KeyCode::Character: return type(key.character);
    // Insert mode goes off before the line is returned, so enterLine sees the change and resets
    // the display's insert mode on its last pass.
    case KeyCode::Enter: insertMode_ = false; return EditOutcome::Finished;
    case KeyCode::Backspace: return backspace();
    case KeyCode::Delete: return deleteUnderCursor();
    case KeyCode::Left:
        insertMode_ = false;
        if (cursor_ > 0) --cursor_;
        return EditOutcome::Continue;
    case KeyCode::Right: insertMode_ = false; return moveRight();
    case KeyCode::Up:
    case KeyCode::Down: insertMode_ = false; return EditOutcome::Beep;
    case KeyCode::Home:
        insertMode_ = false;
        cursor_ = 0;
        return EditOutcome::Continue;
    case KeyCode::End:
        insertMode_ = false;
        cursor_ = line_.size();
        return EditOutcome::Continue;
    case KeyCode::CtrlLeft:
        insertMode_ = false;
        cursor_ = previousWordStart();
        return EditOutcome::Continue;
    case KeyCode::CtrlRight:
        insertMode_ = false;
        cursor_ = nextWordStart();
        return EditOutcome::Continue;
    case KeyCode::CtrlEnd:
        insertMode_ = false;
        // The cursor may equal the length; erase then removes nothing.
        line_.erase(cursor_);
        return EditOutcome::Continue;
    case KeyCode::Escape:
        insertMode_ = false;
        line_.clear();
        cursor_ = 0;
        return EditOutcome::Continue;
    case KeyCode::Insert: insertMode_ = !insertMode_; return EditOutcome::Continue;
    case KeyCode::Tab: return typeTab();
    case KeyCode::Break: return EditOutcome::Break;
    case KeyCode::CtrlEnter: return EditOutcome::Continue;
    case KeyCode::Control: return controlKey(key.character);
    case KeyCode::NoCharacter:
    case KeyCode::Alt: return EditOutcome::Beep;
    }
    // The switch has no default label, so a compiler can warn about an enumerator left out; a code
    // without a case is refused here.
    return EditOutcome::Beep;
}

EditOutcome LineEditor::type(char32_t c)
{
    if (!isPrintable(c)) return EditOutcome::Beep;
    // Overwriting needs a character under the cursor. At the end of the line a character is added
    // even with insert mode off.
    const bool replacing = !insertMode_ && cursor_ < line_.size();
    if (replacing) {
        line_[cursor_] = c;
    } else {
        // Only growth is limited: a line of 255 characters can still be overwritten. The check
        // precedes the insertion, so a refused key leaves line and cursor unchanged.
        if (line_.size() >= kMaxLength) return EditOutcome::Beep;
        line_.insert(cursor_, 1, c);
    }
    ++cursor_;
    return EditOutcome::Continue;
}

// Blanks up to the next multiple of the tab width, each typed like a character, so that
// insert mode and the length limit apply to them.
EditOutcome LineEditor::typeTab()
{
    // From cursor 10 this gives 8 - 2 = 6 blanks, ending at 16; from 8, already a multiple, it
    // gives a full 8.
    const std::size_t blanks = kTabWidth - cursor_ % kTabWidth;
    for (std::size_t i = 0; i < blanks; ++i) {
        // Blanks typed before the refusal stay. At the end of a 250-character line, five of six
        // fit and the sixth beeps.
        if (type(U' ') == EditOutcome::Beep) return EditOutcome::Beep;
    }
    return EditOutcome::Continue;
}

EditOutcome LineEditor::backspace()
{
    if (cursor_ > 0) {
        --cursor_;
        line_.erase(cursor_, 1);
    } else if (!line_.empty()) {
        // With the cursor at the start there is nothing to its left, so the first character of the
        // line goes instead and the cursor stays at 0.
        line_.erase(0, 1);
    }
    return EditOutcome::Continue;
}

EditOutcome LineEditor::deleteUnderCursor()
{
    if (cursor_ < line_.size()) line_.erase(cursor_, 1);
    return EditOutcome::Continue;
}

EditOutcome LineEditor::moveRight()
{
    // Moving right from the end lengthens the line by a blank, which becomes part of the answer.
    // The limit applies as it does to typing.
    if (cursor_ == line_.size()) {
        if (line_.size() >= kMaxLength) return EditOutcome::Beep;
        line_.push_back(U' ');
    }
    ++cursor_;
    return EditOutcome::Continue;
}

bool LineEditor::startsWord(std::size_t position) const
{
    if (position >= line_.size() || !isWordCharacter(line_[position])) return false;
    return position == 0 || !isWordCharacter(line_[position - 1]);
}

std::size_t LineEditor::previousWordStart() const
{
    for (std::size_t position = cursor_; position > 0; --position) {
        if (startsWord(position - 1)) return position - 1;
    }
    return 0;
}

// The search begins one past the cursor, so a cursor already on a word start moves on. In "ab cd"
// it goes from 0 to 3, then to 5, the length.
std::size_t LineEditor::nextWordStart() const
{
    for (std::size_t position = cursor_ + 1; position < line_.size(); ++position) {
        if (startsWord(position)) return position;
    }
    return line_.size();
}

}  // namespace brelko
