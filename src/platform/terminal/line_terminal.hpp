// A terminal that cannot move its cursor (TERM=dumb, a shell inside an editor): stream mode,
// one typed line for each wait, and the screen written as a teletype would write it. Before
// each wait the rows that changed since they were last written go out, down to the cursor's
// row, which ends at the cursor so that the answer is typed after its prompt.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "console/screen_model.hpp"
#include "platform/terminal/stream_mode.hpp"

namespace brelko {

// True when TERM names a terminfo entry that has no cursor addressing (cup). An unknown or
// empty TERM is not such a terminal: it is refused as before.
bool terminalCannotAddressCursor(const char* term);

class LineTerminal final : public KeySource, public Display {
public:
    LineTerminal(int in, std::FILE* out) : keys_(in), in_(in), out_(out) {}

    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override;
    bool interactive() const override { return true; }
    void pause(std::chrono::milliseconds duration) override;

    void show(const ScreenModel& screen) override { shown_ = &screen; }
    void clearing(const ScreenModel& screen) override;
    void scrolledOff(const ScreenRow& row) override;
    void ending(const ScreenModel& screen) override;
    void beep() override;

private:
    // Writes the rows that changed, from the first of them to `lastRow`, each on a line.
    void writeChangedRows(const ScreenModel& screen, int lastRow);
    // Before a wait: the changed rows above the cursor, then its row up to the cursor.
    void writeUpToCursor(const ScreenModel& screen);
    // The row where a line was typed shows the answer as the terminal echoed it.
    void settleEcho(const ScreenModel& screen);
    void writeRow(std::string_view text, bool endLine);

    StreamKeySource keys_;
    int in_;
    std::FILE* out_;
    const ScreenModel* shown_ = nullptr;
    bool midLine_ = false;  // keys of a typed line are still to come
    int echoRow_ = 0;       // the row typed on since the last wait, 0 for none
    bool screenWritten_ = false;
    std::array<std::string, kScreenRows + 1> written_{};  // each row as the user sees it, from 1
};

}  // namespace brelko
