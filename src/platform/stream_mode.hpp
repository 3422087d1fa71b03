// Stream mode, for pipes and files: each wait reads one line of standard input, and standard
// output receives the screens as a person would have seen them.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

#include "console/devices.hpp"

namespace brelko {

class StreamKeySource final : public KeySource {
public:
    explicit StreamKeySource(int fd) : fd_(fd) {}
    Key readKey(KeyWait wait) override;
    void discardTypedKeys() override { pending_.clear(); }
    bool interactive() const override { return false; }
    void pause(std::chrono::milliseconds) override {}

private:
    bool readRawLine(std::string& line);
    void queueLine(const std::string& line);

    int fd_;
    std::string buffer_;
    bool endOfInput_ = false;
    bool lineOpen_ = false;
    std::deque<Key> pending_;
};

// The screen transcript: rows that scroll off the top as they leave, and the rows still on
// the screen at each clear and at the end, each screen closed by a form-feed line.
class StreamDisplay final : public Display {
public:
    explicit StreamDisplay(std::FILE* out) : out_(out) {}
    void show(const ScreenModel&) override { std::fflush(out_); }
    void clearing(const ScreenModel& screen) override { writeScreen(screen); }
    void scrolledOff(const ScreenRow& row) override;
    void ending(const ScreenModel& screen) override;
    bool interactive() const override { return false; }

private:
    void writeScreen(const ScreenModel& screen);

    std::FILE* out_;
    bool rowsWritten_ = false;
};

// The keys of one typed line as the line editor would get them: tabs as Tab, a Ctrl-C
// as the break key, other control characters dropped, and Enter at the end.
std::deque<Key> keysOfLine(const std::string& line);
// The key that a single-key wait takes from a line: its first character, Enter when empty.
Key firstKeyOfLine(const std::string& line);

}  // namespace brelko
