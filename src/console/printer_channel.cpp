// Each character is handed to the port before the next one, so a failure at any byte
// leaves exactly the bytes before it at the destination.
#include "console/printer_channel.hpp"

#include <string>

#include "console/screen_model.hpp"
#include "console/utf8.hpp"

namespace brelko {

void PrinterChannel::send(std::string_view bytes)
{
    if (!open_) {
        port_.open();
        open_ = true;
    }
    port_.write(bytes);
}

void PrinterChannel::putCharacter(char32_t c)
{
    std::string bytes;
    appendUtf8(bytes, c);
    send(bytes);
    if (c >= 32) ++column_;
    if (column_ >= kScreenColumns) newLine();
}

void PrinterChannel::newLine()
{
    send("\r\n");
    column_ = 0;
}

void PrinterChannel::close() noexcept
{
    if (open_) port_.close();
    open_ = false;
}

}  // namespace brelko
