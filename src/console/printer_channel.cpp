// The port is opened by the first character, as a printer that is not there fails at once;
// the bytes then wait in the channel until their line is complete, so the destination
// gets one write a line and a failure names the write that held the failing byte.
#include "console/printer_channel.hpp"

#include "console/screen_model.hpp"
#include "console/utf8.hpp"

namespace brelko {

void PrinterChannel::putCharacter(char32_t c)
{
    if (!open_) {
        port_.open();
        open_ = true;
    }
    // A byte that was not valid UTF-8 is U+FFFD on the screen and "?" on the paper, where the
    // printer expects plain text.
    appendUtf8(collected_, c == kReplacementCharacter ? U'?' : c);
    if (c >= 32) ++column_;
    if (column_ >= kScreenColumns) newLine();
}

void PrinterChannel::newLine()
{
    if (!open_) {
        port_.open();
        open_ = true;
    }
    collected_ += "\r\n";
    column_ = 0;
    flush();
}

void PrinterChannel::flush()
{
    if (collected_.empty()) return;
    // Emptied after the write whatever it ends with; kept, its room serves the next line.
    try {
        port_.write(collected_);
    } catch (...) {
        collected_.clear();
        throw;
    }
    collected_.clear();
}

void PrinterChannel::paperSetUp()
{
    flush();
    port_.paperSetUp();
}

void PrinterChannel::close() noexcept
{
    if (!open_) return;
    try {
        flush();
    } catch (...) {
        // The run is over: a destination that fails now has nothing left to be told.
    }
    port_.close();
    open_ = false;
}

}  // namespace brelko
