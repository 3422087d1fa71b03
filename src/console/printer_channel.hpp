// The printer as the output rules see it: opened on the first character, a column
// counter, 13 10 line ends and the automatic line end after 80 printed characters.
#pragma once

#include "console/devices.hpp"

namespace brelko {

class PrinterChannel {
public:
    explicit PrinterChannel(PrinterPort& port) : port_(port) {}

    int currentColumn() const { return column_; }
    void putCharacter(char32_t c);
    void newLine();
    // Closes the port if it was opened; nothing more is sent.
    void close() noexcept;
    bool isOpen() const { return open_; }

private:
    void send(std::string_view bytes);

    PrinterPort& port_;
    int column_ = 0;
    bool open_ = false;
};

}  // namespace brelko
