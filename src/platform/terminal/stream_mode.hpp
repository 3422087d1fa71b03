// Stream mode, for pipes and files: each wait reads one line of standard input, and standard
// output receives the screens as a person would have seen them.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "platform/process/outcome.hpp"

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
    bool readChunk();
    void keep(std::string_view bytes);

    int fd_;
    // The last chunk read and how far into it lines have been taken. Left unfilled: zeroing
    // it touched 16 pages at every start that a short input never reaches.
    static constexpr std::size_t kChunkSize = 65536;
    std::unique_ptr<char[]> chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
    std::size_t chunkStart_ = 0;
    std::size_t chunkEnd_ = 0;
    // What the line being read keeps: no more than a line can hold, and the first Ctrl-C.
    std::string line_;
    bool breakKept_ = false;
    bool endOfInput_ = false;
    bool lineOpen_ = false;
    std::deque<Key> pending_;
};

// The screen transcript: rows that scroll off the top as they leave, and the rows still on
// the screen at each clear and at the end, each screen closed by a form-feed line. The first
// write that fails stops the transcript; the next wait then ends the run (DisplayLost).
class StreamDisplay final : public Display {
public:
    explicit StreamDisplay(std::FILE* out) : out_(out) {}
    void show(const ScreenModel&) override;
    void clearing(const ScreenModel& screen) override { writeScreen(screen); }
    void scrolledOff(const ScreenRow& row) override;
    void ending(const ScreenModel& screen) override;
    bool interactive() const override { return false; }
    // Done while every write has succeeded; otherwise why the first that failed did.
    const Outcome<void>& written() const { return written_; }

private:
    void writeScreen(const ScreenModel& screen);
    void writeLine(std::string_view text);
    void flush();
    static Failure failedWrite();

    std::FILE* out_;
    bool rowsWritten_ = false;
    Outcome<void> written_;
};

// The keys of one typed line as the line editor would get them: tabs as Tab, a Ctrl-C
// as the break key, other control characters dropped, and Enter at the end.
std::deque<Key> keysOfLine(const std::string& line);
// The key that a single-key wait takes from a line: its first character, Enter when empty.
Key firstKeyOfLine(const std::string& line);

}  // namespace brelko
