// The devices of a program run that only prints: no keyboard and no screen are ever used,
// and the printed bytes are kept in memory.
#pragma once

#include <string>

#include "console/devices.hpp"

namespace brelko {

// A batch run never waits for a key; being asked for one is a fault in the batch code.
class NoKeyboard final : public KeySource {
public:
    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override {}
    bool interactive() const override { return false; }
    void pause(std::chrono::milliseconds) override {}
};

// Nothing is shown: the batch tool writes only what the printer received.
class NoScreen final : public Display {
public:
    void show(const ScreenModel&) override {}
    bool interactive() const override { return false; }
};

class CapturedPrinter final : public PrinterPort {
public:
    void open() override {}
    void write(std::string_view bytes) override { bytes_ += bytes; }
    void close() noexcept override {}
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace brelko
