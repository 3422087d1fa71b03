// The printer as the output rules see it: opened on the first character, a column
// counter, 13 10 line ends and the automatic line end after 80 printed characters.
#pragma once

#include <string>

#include "console/devices.hpp"

namespace brelko {

// Bytes are collected and handed to the port a line at a time: at each line end, when
// flush() is called before a wait for a key, and at the close.
class PrinterChannel {
public:
    explicit PrinterChannel(PrinterPort& port) : port_(port) {}

    int currentColumn() const { return column_; }
    void putCharacter(char32_t c);
    void newLine();
    // Hands the bytes collected so far to the port in one write. Whatever way the write
    // ends, they are no longer held: what the port did not take is not sent again.
    void flush();
    // The paper was set up: what was collected goes out before the port is told.
    void paperSetUp();
    // Sends what is still collected, then closes the port if it was opened.
    void close() noexcept;
    bool isOpen() const { return open_; }

private:
    PrinterPort& port_;
    std::string collected_;
    int column_ = 0;
    bool open_ = false;
};

}  // namespace brelko
