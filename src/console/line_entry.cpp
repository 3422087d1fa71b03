// The line is kept as a run of cells from an anchor cell, counted as one index over the
// rows (row r, column c is (r - 1) * 80 + c - 1), so wrapping is plain arithmetic and a
// scroll moves the anchor up one row.
#include "console/line_entry.hpp"

#include "console/line_editor.hpp"

namespace brelko {

namespace {

constexpr int kCtrlC = 3;

struct LineView {
    int anchor;         // cell index of the line's first character
    std::size_t drawn;  // characters drawn on the screen last time
};

int cellIndex(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
int lastWindowIndex() { return cellIndex(kWindowRows, kScreenColumns); }

void scrollUntilVisible(Console& console, LineView& view, int lastIndex)
{
    while (lastIndex > lastWindowIndex()) {
        console.screen.scrollWindow();
        view.anchor -= kScreenColumns;
        lastIndex -= kScreenColumns;
    }
}

void draw(Console& console, LineView& view, const LineEditor& editor)
{
    const std::u32string& line = editor.line();
    const std::size_t length = line.size();
    const std::size_t span = std::max(length, view.drawn);
    if (span > 0) scrollUntilVisible(console, view, view.anchor + static_cast<int>(span) - 1);
    for (std::size_t i = 0; i < span; ++i) {
        const int index = view.anchor + static_cast<int>(i);
        if (index < 0) continue;
        console.screen.setCell(index / kScreenColumns + 1, index % kScreenColumns + 1, i < length ? line[i] : U' ');
    }
    view.drawn = length;

    int cursor = view.anchor + static_cast<int>(editor.cursor());
    const bool pendingWrap = editor.cursor() > 0 && cursor % kScreenColumns == 0 && editor.cursor() == length;
    if (pendingWrap) {
        const int last = cursor - 1;
        console.screen.moveTo(last / kScreenColumns + 1, kScreenColumns + 1);
        return;
    }
    if (cursor > lastWindowIndex()) {
        scrollUntilVisible(console, view, cursor);
        cursor -= kScreenColumns;
    }
    console.screen.moveTo(cursor / kScreenColumns + 1, cursor % kScreenColumns + 1);
}

Key breakKeyOf(const Key& key)
{
    if (key.code == KeyCode::Control && key.character == kCtrlC) return Key::of(KeyCode::Break);
    return key;
}

}  // namespace

std::string enterLine(Console& console)
{
    LineEditor editor;
    LineView view{cellIndex(console.screen.row(), console.screen.column()), 0};
    if (view.anchor > lastWindowIndex()) {
        console.screen.scrollWindow();
        view.anchor -= kScreenColumns;
        console.screen.moveTo(kWindowRows, 1);
    }
    // What was printed reaches the printer before the program waits for the user.
    console.printer.flush();
    bool insertShown = false;
    for (;;) {
        console.display.show(console.screen);
        const Key key = breakKeyOf(console.keys.readKey(KeyWait::Line));
        const EditOutcome outcome = editor.apply(key);
        if (outcome == EditOutcome::Break) {
            if (insertShown) console.display.setInsertMode(false);
            throw BreakRequested{};
        }
        if (outcome == EditOutcome::Beep) console.display.beep();
        draw(console, view, editor);
        if (editor.insertMode() != insertShown) {
            insertShown = editor.insertMode();
            console.display.setInsertMode(insertShown);
        }
        if (outcome == EditOutcome::Finished) return editor.text();
    }
}

}  // namespace brelko
