// The key a line of the stream mode gives where one key is waited for: its first character,
// with the editing and control bytes as the keyboard would give them.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/stream_mode.hpp"

namespace brelko {
namespace {

TEST(StreamKeys, TheFirstCharacterOfALineIsTheKey)
{
    const struct {
        const char* name;
        std::string line;
        Key key;
    } cases[] = {
        {"an empty line is Enter", "", Key::of(KeyCode::Enter)},
        {"a letter", "pq", Key::printable(U'p')},
        {"a character beyond ASCII", "\xc3\xa9", Key::printable(U'\u00e9')},
        {"Tab", "\tx", Key::of(KeyCode::Tab)},
        {"Esc", "\x1b", Key::of(KeyCode::Escape)},
        {"BS is Backspace", "\x08", Key::of(KeyCode::Backspace)},
        {"DEL is Backspace too", "\x7f", Key::of(KeyCode::Backspace)},
        {"Ctrl-A", "\x01", Key::control(1)},
        {"Ctrl-Z", "\x1a", Key::control(26)},
        {"a C1 control is no character", "\xc2\x85", Key::of(KeyCode::NoCharacter)},
    };
    for (const auto& c : cases) {
        const Key key = firstKeyOfLine(c.line);
        EXPECT_EQ(static_cast<int>(key.code), static_cast<int>(c.key.code)) << c.name;
        EXPECT_EQ(static_cast<std::uint32_t>(key.character), static_cast<std::uint32_t>(c.key.character)) << c.name;
    }
}

}  // namespace
}  // namespace brelko
