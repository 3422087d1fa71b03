// The printer of the page: a paper panel beside the screen that shows each line as it is
// printed and keeps the bytes for saving, across runs, as a file printer appends.
#pragma once

#include "console/devices.hpp"

namespace brelko {

class WebPrinter final : public PrinterPort {
public:
    void open() override {}
    void write(std::string_view bytes) override;
    void paperSetUp() override;
    void close() noexcept override {}
};

}  // namespace brelko
