// Any key sequence typed into lines on the screen, from any cell. Before each key the screen
// must show what was there before the line, the line from its first cell (wrapping at column
// 80, the window scrolled as it grows), blanks where a longer line stood, and the cursor on the
// editor's position. Each key must do what the key table says; the line never exceeds 255
// characters and never holds a control character or an invalid code point.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "console/line_entry.hpp"
#include "console/screen_model.hpp"
#include "console/utf8.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace brelko;
using fuzzing::require;

// Later lines begin on whatever screen the earlier ones left, so the snapshot and the scroll count
// are taken afresh for each.
constexpr int kMaxLines = 4;
constexpr char32_t kCtrlC = 3;
// Cell indexes run from 0 along the rows, so an index of this value or more lies below the window.
constexpr int kWindowCells = kWindowRows * kScreenColumns;

// The input byte is the index into this table, so reordering it changes what a saved input types.
// Control stands here too, but nextKey reads its control code separately.
constexpr std::array<KeyCode, 19> kKeysWithoutCharacter = {
    KeyCode::Enter,     KeyCode::Backspace, KeyCode::Delete,  KeyCode::Left,        KeyCode::Right,
    KeyCode::Up,        KeyCode::Down,      KeyCode::Home,    KeyCode::End,         KeyCode::CtrlLeft,
    KeyCode::CtrlRight, KeyCode::CtrlEnd,   KeyCode::Escape,  KeyCode::Insert,      KeyCode::Tab,
    KeyCode::Break,     KeyCode::CtrlEnter, KeyCode::Control, KeyCode::NoCharacter,
};

bool isControlOrInvalid(char32_t c) { return isControlCharacter(c) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF; }

// Counts the rows that leave the window. The expectation has no other way to know how far the
// earlier text and the line have moved up.
class CountingDisplay final : public Display {
public:
    void show(const ScreenModel&) override {}
    void scrolledOff(const ScreenRow&) override { ++scrolls; }
    bool interactive() const override { return true; }
    int scrolls = 0;
};

class UnusedPrinter final : public PrinterPort {
public:
    void open() override {}
    void write(std::string_view) override {}
    void close() noexcept override {}
};

using Cells = std::array<ScreenRow, kScreenRows>;

// The screen as a line's typing must leave it: what stood there when the line began, moved up
// by the scrolls since, the line from its anchor, and blanks over the rest of the longest line.
struct LineExpectation {
    // Includes the row below the window, which must stay as it was while the window scrolls.
    Cells before;
    int firstIndex = 0;  // cell index of the line's start when typing began
    int scrollsAtStart = 0;
    // Never shrinks while the line is typed: a cell that once held a character must turn blank,
    // not go back to the text that stood there before.
    std::size_t longest = 0;

    // Works out one cell from the snapshot, the scrolls since and the editor's line, without
    // looking at the screen. With 80 columns, a line begun at index 1900 starts at 1820 after one
    // scroll, so row 23, column 61 (index 1820) must show its first character.
    char32_t expectedCell(int row, int column, int scrolls, const LineEditor& editor) const
    {
        const int shift = scrolls - scrollsAtStart;
        if (row <= kWindowRows) {
            const int index = (row - 1) * kScreenColumns + (column - 1);
            // Negative for a cell before the line, which then falls through to the earlier text.
            const int position = index - (firstIndex - shift * kScreenColumns);
            if (position >= 0 && static_cast<std::size_t>(position) < editor.line().size())
                return editor.line()[static_cast<std::size_t>(position)];
            if (position >= 0 && static_cast<std::size_t>(position) < longest) return U' ';
            // After a scroll by `shift` rows, a row shows what stood that many rows lower. Rows
            // that came in at the bottom have no source and must be blank.
            const int sourceRow = row + shift;
            return sourceRow <= kWindowRows
                       ? before[static_cast<std::size_t>(sourceRow - 1)].cells[static_cast<std::size_t>(column - 1)]
                       : U' ';
        }
        return before[kScreenRows - 1].cells[static_cast<std::size_t>(column - 1)];
    }
};

// Feeds the keys and keeps its own LineEditor beside the one the program uses. Each key goes to
// both, and the screen the program drew is compared with this editor when the next key is asked
// for.
class FuzzedKeys final : public KeySource {
public:
    FuzzedKeys(FuzzedDataProvider& input, const CountingDisplay& display) : input_(input), display_(display) {}

    // The console is built with this key source, so its screen can only be given afterwards, and
    // must be before beginLine reads it.
    void watch(const ScreenModel& screen) { screen_ = &screen; }

    // Must run just before enterLine, while the screen still shows what the line will be typed
    // over.
    void beginLine()
    {
        for (int r = 1; r <= kScreenRows; ++r) expectation_.before[static_cast<std::size_t>(r - 1)] = screen_->rowAt(r);
        // Column 81 gives the first cell of the next row: row 3, column 81 is 2 * 80 + 80 = 240,
        // which is row 4, column 1.
        int index = (screen_->row() - 1) * kScreenColumns + (screen_->column() - 1);
        expectation_.scrollsAtStart = display_.scrolls;
        if (index >= kWindowCells) {
            // Typing that begins below the window first scrolls it by one row.
            index -= kScreenColumns;
            // The snapshot below is already moved up, so the scroll still to come must not count
            // again. With 5 scrolls so far the start is 6, and the shift is 0 once the program has
            // scrolled.
            expectation_.scrollsAtStart = display_.scrolls + 1;
            expectation_.before = scrolledOnce(expectation_.before);
        }
        expectation_.firstIndex = index;
        expectation_.longest = 0;
        editor_ = LineEditor{};
        keysInLine_ = 0;
    }

    Key readKey(KeyWait) override
    {
        // A request for a key means the one before has been dealt with and drawn. Before the first
        // key there is nothing to compare, and a scroll from below the window is still to come.
        if (keysInLine_ > 0) checkScreen(false);
        // Comes after the check, so the last key before the input runs out is checked too. The
        // exception leaves enterLine and ends the run.
        if (input_.remaining_bytes() == 0) throw InputEnded{};
        const Key key = nextKey();
        apply(key);
        return key;
    }
    void discardTypedKeys() override {}
    bool interactive() const override { return true; }
    void pause(std::chrono::milliseconds) override {}

    const LineEditor& editor() const { return editor_; }

    // The rows of the line and those next to it after each key; every row when the line ends.
    void checkScreen(bool everyRow) const
    {
        const int scrolls = display_.scrolls;
        const int anchor = expectation_.firstIndex - (scrolls - expectation_.scrollsAtStart) * kScreenColumns;
        // The division counts rows from 0, so without adding 1 it names the row above the line.
        // With the anchor at 165 and a longest line of 100, the line starts on row 3 and rows 2 to
        // 5 are checked.
        const int firstRow = everyRow ? 1 : std::max(1, anchor / kScreenColumns);
        const int lastRow =
            everyRow ? kScreenRows
                     : std::min(kWindowRows, (anchor + static_cast<int>(expectation_.longest)) / kScreenColumns + 2);
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = 1; c <= kScreenColumns; ++c)
                require(screen_->cell(r, c) == expectation_.expectedCell(r, c, scrolls, editor_),
                        "the screen shows the text before the line, the line and blanks");
        const int cursor = anchor + static_cast<int>(editor_.cursor());
        // Only a cursor just after a nonempty line can wait at the edge. Six characters from index
        // 74 end at 80, so the cursor must be on row 1, column 81; inside a longer line the same
        // index is row 2, column 1.
        const bool pendingWrap = editor_.cursor() > 0 && editor_.cursor() == editor_.line().size() &&
                                 cursor % kScreenColumns == 0;
        if (pendingWrap) {
            require(screen_->row() == (cursor - 1) / kScreenColumns + 1 && screen_->column() == kScreenColumns + 1,
                    "a line ending in column 80 leaves the cursor in the pending-wrap column");
        } else {
            require(screen_->row() == cursor / kScreenColumns + 1 && screen_->column() == cursor % kScreenColumns + 1,
                    "the screen cursor stands on the editor's position");
        }
        require(screen_->row() <= kWindowRows, "the line stays in the window");
    }

private:
    // Moves only the window's rows: its last row becomes blank and the row below it is kept.
    static Cells scrolledOnce(const Cells& cells)
    {
        Cells out = cells;
        for (int r = 0; r + 1 < kWindowRows; ++r)
            out[static_cast<std::size_t>(r)] = cells[static_cast<std::size_t>(r + 1)];
        out[kWindowRows - 1] = ScreenRow{};
        return out;
    }

    Key nextKey()
    {
        const auto byte = input_.ConsumeIntegral<std::uint8_t>();
        // Bytes 0 to 18 pick from the table, 19 takes a wider number and the rest are characters
        // themselves, so 65 types "A". Bytes such as 20 or 127 are control characters, which the
        // editor must keep out of the line.
        if (byte >= kKeysWithoutCharacter.size() + 1) return Key::printable(byte);
        // Any 32-bit value may come, surrogates and numbers above U+10FFFF included, to try the
        // refusal of invalid code points.
        if (byte == kKeysWithoutCharacter.size()) return Key::printable(input_.ConsumeIntegral<std::uint32_t>());
        const KeyCode code = kKeysWithoutCharacter[byte];
        if (code == KeyCode::Control) return Key::control(input_.ConsumeIntegralInRange<char32_t>(0, 31));
        return Key::of(code);
    }

    // The key as the line editor gets it (Ctrl-C is the break key), with what the key table
    // promises for the line, the cursor and insert mode.
    void apply(Key key)
    {
        // Changes only this copy; readKey still returns Ctrl-C as a control key, and the program
        // has to turn it into the break itself.
        if (key.code == KeyCode::Control && key.character == kCtrlC) key = Key::of(KeyCode::Break);
        const std::u32string before = editor_.line();
        const std::size_t cursor = editor_.cursor();
        const bool insert = editor_.insertMode();
        const EditOutcome outcome = editor_.apply(key);
        ++keysInLine_;
        const std::u32string& line = editor_.line();
        // Taken after every key, before a later one can shorten the line.
        expectation_.longest = std::max(expectation_.longest, line.size());

        require(line.size() <= LineEditor::kMaxLength, "the line never exceeds 255 characters");
        require(editor_.cursor() <= line.size(), "the cursor stays within the line or just after it");
        for (char32_t c : line) require(!isControlOrInvalid(c), "the line never holds a control character");
        require((outcome == EditOutcome::Finished) == (key.code == KeyCode::Enter), "only Enter ends the line");
        require((outcome == EditOutcome::Break) == (key.code == KeyCode::Break), "only the break key breaks");

        switch (key.code) {
        case KeyCode::Enter:
        case KeyCode::Home:
        case KeyCode::End:
        case KeyCode::CtrlEnd:
        case KeyCode::Escape:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::CtrlLeft:
        case KeyCode::CtrlRight: require(!editor_.insertMode(), "this key switches insert mode off"); break;
        case KeyCode::Insert: require(editor_.insertMode() != insert, "Ins switches insert mode"); break;
        case KeyCode::Character:
        case KeyCode::Backspace:
        case KeyCode::Delete:
        case KeyCode::Tab: require(editor_.insertMode() == insert, "this key leaves insert mode as it is"); break;
        default: break;
        }
        switch (key.code) {
        case KeyCode::Escape: require(line.empty() && editor_.cursor() == 0, "Esc erases the line"); break;
        case KeyCode::Home: require(editor_.cursor() == 0 && line == before, "Home goes to the start"); break;
        case KeyCode::End: require(editor_.cursor() == line.size() && line == before, "End goes to the end"); break;
        case KeyCode::CtrlEnd:
            require(line == before.substr(0, cursor) && editor_.cursor() == cursor, "Ctrl-End deletes to the end");
            break;
        case KeyCode::Delete:
            // At the end of the line there is nothing under the cursor, and the line must stay as
            // it was.
            require(line == (cursor < before.size() ? before.substr(0, cursor) + before.substr(cursor + 1) : before),
                    "Del deletes the character under the cursor");
            break;
        case KeyCode::Backspace:
            // With "ABC" and the cursor at 2 the line becomes "AC" and the cursor 1; at 0 it
            // becomes "BC". An empty line is kept apart, as substr(1) would throw on it.
            if (cursor > 0)
                require(line == before.substr(0, cursor - 1) + before.substr(cursor) && editor_.cursor() == cursor - 1,
                        "Backspace deletes the character left of the cursor");
            else
                require(line == (before.empty() ? before : before.substr(1)) && editor_.cursor() == 0,
                        "Backspace at the start deletes the character under the cursor");
            break;
        case KeyCode::Character:
            if (outcome == EditOutcome::Continue) {
                // The cursor is compared first: it is already known to be within the line, so
                // cursor + 1 proves that line[cursor] exists.
                require(editor_.cursor() == cursor + 1 && line[cursor] == key.character,
                        "a character is written at the cursor");
                // In "ABC" with the cursor at 1, typing X gives "AXC", or "AXBC" in insert mode.
                // At the end the line grows in both modes.
                require(line.size() == before.size() + ((insert || cursor == before.size()) ? 1 : 0),
                        "a character replaces, or is inserted in insert mode");
            } else {
                require(line == before, "a refused character leaves the line");
            }
            break;
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::NoCharacter:
        case KeyCode::CtrlEnter:
            require(line == before && editor_.cursor() == cursor, "this key leaves the line");
            break;
        // Tab, the sideways moves and the keys not named above are held only to the general checks
        // and the comparison with the screen.
        default: break;
        }
    }

    FuzzedDataProvider& input_;
    const ScreenModel* screen_ = nullptr;
    const CountingDisplay& display_;
    LineEditor editor_;
    LineExpectation expectation_;
    int keysInLine_ = 0;
};

// The cell where typing begins, with a prompt of "?" before it on its row; column 81 is the
// pending wrap after a prompt that fills the row.
void placeCursor(FuzzedDataProvider& input, ScreenModel& screen)
{
    // The cursor may also start below the window, which leads to beginLine's scroll; no prompt is
    // written there.
    const int row = input.ConsumeIntegralInRange(1, kScreenRows);
    const int column = input.ConsumeIntegralInRange(1, kScreenColumns + 1);
    if (row <= kWindowRows)
        for (int c = 1; c < column; ++c) screen.setCell(row, c, U'?');
    screen.moveTo(row, column);
}

}  // namespace

// Takes the starting cell, the keys and the choices between lines from one input, in the order
// they are asked for, so a change in that order gives saved inputs another meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CountingDisplay display;
    UnusedPrinter printer;
    FuzzedKeys keys(input, display);
    Console console(keys, display, printer);
    keys.watch(console.screen);
    placeCursor(input, console.screen);
    try {
        for (int line = 0; line < kMaxLines; ++line) {
            keys.beginLine();
            const std::string text = enterLine(console);
            // No key is asked for after Enter, so its effect is checked here, over the whole
            // screen.
            keys.checkScreen(true);
            require(text == keys.editor().text(), "the line read is the editor's line");
            // Otherwise the next line starts where the cursor was left, on the text already there.
            // A scroll made here comes before beginLine reads the count, so it does not move the
            // next line's expectation.
            if (input.ConsumeBool()) console.screen.newLine();
        }
    } catch (const InputEnded&) {
    } catch (const BreakRequested&) {
    }
    return 0;
}
