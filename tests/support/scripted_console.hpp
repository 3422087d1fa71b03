// In-process runs of the whole program: keys from a script, the screen model read back,
// the printed bytes kept in memory, and a printer that can be made to fail.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/devices.hpp"
#include "engine/run_error.hpp"
#include "run/run_program.hpp"

namespace brelko::testing {

class ScriptedKeys final : public KeySource {
public:
    // Each text is typed as printable keys; "\r" is Enter, "\x03" Ctrl-C.
    void type(std::string_view text);
    void press(Key key) { keys_.push_back(key); }
    // The typed text followed by Enter.
    void line(std::string_view text);
    // The keys after this point are typed later: a discard of typed keys stops here.
    void later() { keys_.push_back(kLaterMark); }
    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override;
    bool interactive() const override { return interactive_; }
    void pause(std::chrono::milliseconds) override {}
    void setInteractive(bool on) { interactive_ = on; }
    std::size_t remaining() const { return keys_.size(); }

private:
    static constexpr Key kLaterMark{KeyCode::NoCharacter, 0xFFFFFFFF};
    std::deque<Key> keys_;
    bool interactive_ = true;
};

// Keeps a copy of the screen at every wait, so a test can look at the screen the user saw.
class RecordingDisplay final : public Display {
public:
    void show(const ScreenModel& screen) override;
    void beep() override { ++beeps; }
    bool interactive() const override { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }
    std::vector<std::vector<std::string>> shownScreens;
    int beeps = 0;

private:
    bool interactive_ = true;
};

class MemoryPrinter final : public PrinterPort {
public:
    void open() override;
    void write(std::string_view bytes) override;
    void close() noexcept override { ++closes; }
    std::string bytes;
    // Each write as the port received it.
    std::vector<std::string> writes;
    int opens = 0;
    int closes = 0;
    // Fails with this error when the byte at this offset would be written.
    std::optional<std::size_t> failAt;
    RunError failure = RunError::DeviceIOError;
    bool failOpen = false;
};

// The console services alone, for tests of the output and input rules.
struct ConsoleFixture {
    ScriptedKeys keys;
    RecordingDisplay display;
    MemoryPrinter printer;
    Console console{keys, display, printer};
};

struct ScriptedRun {
    ScriptedKeys keys;
    RecordingDisplay display;
    MemoryPrinter printer;
    Program program{keys, display, printer};
    RunResult result;

    void run() { result = runProgram(program); }
    std::string row(int r) const { return program.console.screen.rowText(r); }
    // Rows 1 to 25, trailing blanks dropped.
    std::vector<std::string> screen() const;
    // Rows joined with "\n", trailing empty rows dropped.
    std::string screenText() const;
};

// Lines that get through the title and the material (E = 29,000,000, Fy = 36,000) to the run choice.
void typeStandardMaterial(ScriptedKeys& keys, std::string_view name = "A36");

std::string readGolden(const std::string& name);
// Compares with a golden file; with BRELKO42_UPDATE_GOLDEN=1 in the environment the file is
// written instead, for a person to review before it is committed.
void expectGolden(const std::string& name, const std::string& actual);
// CR LF line ends become "\n", for golden printouts kept as text.
std::string withUnixLineEnds(const std::string& bytes);

}  // namespace brelko::testing
