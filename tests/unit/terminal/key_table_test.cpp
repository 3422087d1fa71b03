// The key table on real terminfo entries: each form of each key, on xterm-256color,
// tmux-256color, screen-256color, linux and vt220, gives its key, except where the entry gives
// the sequence a key of its own (vt220's Find and Select keep their meaning). ncurses delivers
// the code of a sequence the entry binds and the bytes of any other, so each form goes to the
// decoder as ncurses would give it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/key_table.hpp"
#include "platform/terminal/terminfo.hpp"

namespace brelko {
namespace {

const char* const kEntries[] = {"xterm-256color", "tmux-256color", "screen-256color", "linux", "vt220"};

struct KeyForms {
    KeyCode key;
    std::vector<std::string_view> forms;
};

const KeyForms kForms[] = {
    {KeyCode::Up, {"\x1b[A", "\x1bOA"}},
    {KeyCode::Down, {"\x1b[B", "\x1bOB"}},
    {KeyCode::Right, {"\x1b[C", "\x1bOC"}},
    {KeyCode::Left, {"\x1b[D", "\x1bOD"}},
    {KeyCode::Home, {"\x1b[1~", "\x1b[7~", "\x1b[H", "\x1bOH"}},
    {KeyCode::End, {"\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF"}},
    {KeyCode::Insert, {"\x1b[2~"}},
    {KeyCode::Delete, {"\x1b[3~"}},
    {KeyCode::CtrlLeft, {"\x1b[1;5D", "\x1b[5D", "\x1bOd"}},
    {KeyCode::CtrlRight, {"\x1b[1;5C", "\x1b[5C", "\x1bOc"}},
    {KeyCode::CtrlEnd, {"\x1b[1;5F", "\x1b[8^"}},
};

// Where an entry gives a form's sequence a key of its own, that key, never the table's.
struct EntryMeaning {
    std::string_view entry;
    std::string_view sequence;
    KeyCode key;
};

const EntryMeaning kEntryMeanings[] = {
    {"vt220", "\x1b[1~", KeyCode::NoCharacter},  // Find (kfnd)
    {"vt220", "\x1b[4~", KeyCode::NoCharacter},  // Select (kslt)
};

KeyCode expectedKey(std::string_view entry, std::string_view sequence, KeyCode tableKey)
{
    for (const EntryMeaning& meaning : kEntryMeanings)
        if (meaning.entry == entry && meaning.sequence == sequence) return meaning.key;
    return tableKey;
}

// The entry made current as the terminal session makes it (extended names on, keypad mode, in
// which ncurses builds its key bindings), on files that are no terminal, for its keys alone.
class EntryScreen {
public:
    explicit EntryScreen(const char* entry)
    {
        ::setenv("TERMINFO", "/lib/terminfo", 1);
        ::setenv("TERM", entry, 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("TERMINFO_DIRS");
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
        out_ = std::fopen("/dev/null", "w");
        in_ = std::fopen("/dev/null", "r");
        use_extended_names(TRUE);
        screen_ = newterm(entry, out_, in_);
        if (screen_ != nullptr) keypad(stdscr, TRUE);
    }
    ~EntryScreen()
    {
        if (screen_ != nullptr) {
            endwin();
            delscreen(screen_);
        }
        std::fclose(in_);
        std::fclose(out_);
    }
    EntryScreen(const EntryScreen&) = delete;
    EntryScreen& operator=(const EntryScreen&) = delete;
    bool open() const { return screen_ != nullptr; }

private:
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
};

// The keys a sequence typed at once gives, as ncurses delivers it to the decoder.
std::vector<Key> keysOf(std::string_view sequence, const KeyTable& table)
{
    KeyDecoder decoder(table);
    const int code = key_defined(std::string(sequence).c_str());
    if (code > 0)
        decoder.feed(InputCode::ofTerminfoKey(code));
    else
        for (const unsigned char byte : sequence) decoder.feed(InputCode::ofByte(byte));
    std::vector<Key> keys;
    while (const std::optional<Key> key = decoder.takeKey()) keys.push_back(*key);
    return keys;
}

std::string printable(std::string_view sequence)
{
    std::string out;
    for (const char c : sequence) out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
    return out;
}

TEST(KeyTable, EachFormOfEachKeyOnEachEntry)
{
    for (const char* entry : kEntries) {
        const EntryScreen screen(entry);
        ASSERT_TRUE(screen.open()) << entry;
        const KeyTable table = entryKeyTable();
        for (const KeyForms& key : kForms) {
            for (const std::string_view form : key.forms) {
                const std::vector<Key> expected{Key::of(expectedKey(entry, form, key.key))};
                EXPECT_EQ(keysOf(form, table), expected) << entry << ": " << printable(form);
            }
        }
    }
}

TEST(KeyTable, TheTestCoversEveryFormOfTheTable)
{
    std::size_t listed = 0;
    for (const KeyForms& key : kForms) listed += key.forms.size();
    EXPECT_EQ(listed, keyForms().size());
    for (const KeyForm& form : keyForms()) {
        bool found = false;
        for (const KeyForms& key : kForms)
            for (const std::string_view listedForm : key.forms)
                found = found || (listedForm == form.sequence && key.key == form.key);
        EXPECT_TRUE(found) << printable(form.sequence);
    }
}

// A form is taken only where the entry leaves it free: bound, or the start of a longer key.
TEST(KeyTable, AFormTheEntryBindsIsLeftToIt)
{
    const KeyTable freeOfAll({}, [](std::string_view) { return false; });
    const KeyTable boundByAll({}, [](std::string_view) { return true; });
    for (const KeyForm& form : keyForms()) {
        EXPECT_EQ(freeOfAll.keyOfForm(form.sequence), form.key) << printable(form.sequence);
        EXPECT_EQ(boundByAll.keyOfForm(form.sequence), std::nullopt) << printable(form.sequence);
    }
    EXPECT_EQ(freeOfAll.keyOfForm("\x1b[15~"), std::nullopt);
}

}  // namespace
}  // namespace brelko
