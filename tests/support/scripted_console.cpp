// Scripted key source, recording display and memory printer for in-process runs.
#include "support/scripted_console.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

#include "console/screen_model.hpp"
#include "console/utf8.hpp"

namespace brelko::testing {

// Decodes first, so a character of several UTF-8 bytes becomes one key. Enter, Tab and Escape are
// tested before the range below 32 because they lie in it and would otherwise become control keys;
// "\n" does become one.
void ScriptedKeys::type(std::string_view text)
{
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\r')
            keys_.push_back(Key::of(KeyCode::Enter));
        else if (c == U'\t')
            keys_.push_back(Key::of(KeyCode::Tab));
        else if (c == 27)
            keys_.push_back(Key::of(KeyCode::Escape));
        else if (c < 32)
            keys_.push_back(Key::control(c));
        else
            keys_.push_back(Key::printable(c));
    }
}

void ScriptedKeys::line(std::string_view text)
{
    type(text);
    press(Key::of(KeyCode::Enter));
}

// Marks at the front are dropped first, so a mark is never handed out as a key. With nothing left,
// InputEnded ends the run instead of waiting.
Key ScriptedKeys::readKey(KeyWait)
{
    while (!keys_.empty() && keys_.front() == kLaterMark) keys_.pop_front();
    if (keys_.empty()) throw InputEnded{};
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

// Drops keys up to and including the first mark, or all of them when there is none: x, y, mark, z
// leaves z.
void ScriptedKeys::discardTypedKeys()
{
    while (!keys_.empty()) {
        const bool mark = keys_.front() == kLaterMark;
        keys_.pop_front();
        if (mark) return;
    }
}

void RecordingDisplay::show(const ScreenModel& screen)
{
    std::vector<std::string> rows;
    for (int r = 1; r <= kScreenRows; ++r) rows.push_back(screen.rowText(r));
    shownScreens.push_back(std::move(rows));
}

void MemoryPrinter::open()
{
    // Counted before the failure, so an open that fails still shows in `opens`.
    ++opens;
    if (failOpen) throw FatalError{RunError::DeviceUnavailable, FailurePlace::PrinterOpen};
}

void MemoryPrinter::write(std::string_view data)
{
    // Recorded whole before any byte can fail. With failAt 3 and "abcde" as the first write,
    // `writes` holds "abcde" while `bytes` stops at "abc".
    writes.emplace_back(data);
    for (char c : data) {
        if (failAt && bytes.size() >= *failAt) throw FatalError{failure, FailurePlace::PrinterWrite};
        bytes.push_back(c);
    }
}

std::vector<std::string> ScriptedRun::screen() const
{
    std::vector<std::string> rows;
    for (int r = 1; r <= kScreenRows; ++r) rows.push_back(row(r));
    return rows;
}

std::string ScriptedRun::screenText() const
{
    std::vector<std::string> rows = screen();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string text;
    // The last kept row gets its "\n" too; an empty screen gives an empty string.
    for (const std::string& r : rows) text += r + "\n";
    return text;
}

void typeStandardMaterial(ScriptedKeys& keys, std::string_view name)
{
    keys.type(" ");  // the title key
    keys.line(name);
    keys.line("29000000");
    keys.line("36000");
    keys.line("Y");
}

std::string readGolden(const std::string& name)
{
    std::ifstream in(std::string(BRELKO42_GOLDEN_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing golden file " + name);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void expectGolden(const std::string& name, const std::string& actual)
{
    const char* update = std::getenv("BRELKO42_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file, and then nothing is compared.
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream out(std::string(BRELKO42_GOLDEN_DIR) + "/" + name, std::ios::binary);
        out << actual;
        return;
    }
    EXPECT_EQ(actual, readGolden(name)) << "golden file " << name;
}

std::string withUnixLineEnds(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Drops only a "\r" directly before "\n": "a\r\nb\r" becomes "a\nb\r".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out.push_back(bytes[i]);
    }
    return out;
}

}  // namespace brelko::testing
