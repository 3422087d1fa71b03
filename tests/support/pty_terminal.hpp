// Runs a real program in a pseudo-terminal and reads its screen through libvterm, the way a
// person at an xterm would see it. Rows and columns are 1-based everywhere in this interface;
// row texts are UTF-8 with trailing blanks removed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/apc_filter.hpp"

struct VTerm;
struct VTermScreen;

namespace brelko::testing {

// A query the harness answers itself, as the terminal it plays would: when the program has
// sent `query`, `answer` is typed back, in the order the queries were sent.
struct QueryAnswer {
    std::string query;
    std::string answer;
};

struct PtyOptions {
    int rows = 25;
    int cols = 80;
    // Off: the switch to the alternate screen is ignored, so the program's last screen stays
    // readable after it ends, as on a terminal without one.
    bool alternateScreen = true;
    // NAME=VALUE entries set for the child, bare NAMEs left unset (child_environment.hpp says
    // what else it gets: C.UTF-8, `term`, no size and no printer unless set here).
    std::vector<std::string> env;
    std::string term = "xterm-256color";
    // A query of the device attributes (ESC [ c) among these replaces libvterm's own answer.
    std::vector<QueryAnswer> answers;
    // On: the child has the pty as its standard streams but leads a session without a
    // controlling terminal, so a terminal that goes away sends it no SIGHUP.
    bool ownSession = false;
};

// The cursor as DECSCUSR left it; libvterm starts with a blinking block.
struct CursorShape {
    enum Form { Block = 1, Underline = 2, Bar = 3 };
    int form = Block;
    bool blinking = true;
    bool operator==(const CursorShape&) const = default;
};

// A cell's colours as palette indices; -1 is the terminal's own (default) colour.
struct CellColours {
    int foreground = -1;
    int background = -1;
    bool operator==(const CellColours&) const = default;
};

class PtyTerminal {
public:
    // argv[0] is the program's path (no PATH search). Throws std::system_error when the
    // pseudo-terminal or the child cannot be created; a failed exec ends the child with 127.
    explicit PtyTerminal(std::vector<std::string> argv, PtyOptions options = {});
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Delivers the bytes as typed keys, reading the child's output meanwhile so that neither
    // side can block the other. Throws std::runtime_error if the child takes none for 5 s.
    void type(std::string_view bytes);
    // Reads output until the screen contains `text` (which may span rows joined by "\n").
    bool waitFor(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool waitForRow(int row, std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads until the child has been silent for `quiet` (at most 10 s in all).
    void pump(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

    std::string row(int row) const;
    std::vector<std::string> screen() const;
    // Rows joined with "\n", trailing empty rows dropped.
    std::string screenText() const;
    std::pair<int, int> cursor() const;
    CellColours colours(int row, int column) const;
    bool cursorVisible() const;
    CursorShape cursorShape() const;

    // Sets the new size on the emulated screen and the pty; the child gets SIGWINCH.
    void resize(int rows, int cols);
    void signal(int signo);
    // Closes this side of the pty, as a terminal window that is killed: the child's reads and
    // writes on it fail from now on. Nothing more is read or typed.
    void closeTerminal();
    // The exit status, or 128 + the signal that ended the child; nullopt while it still runs.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::size_t bytesReceived() const;
    const std::string& rawOutput() const;
    // The pty's modes now, in the format of `stty -g`, read from the slave side by name.
    std::string slaveStty() const;
    // The pty's modes as they were before the child started.
    const std::string& initialStty() const;
    // Puts those modes back on the pty, as a shell does when its job stops.
    void setInitialModes();

private:
    // Waits at most `timeout` for the pty, then reads what is there and writes what is
    // pending; false when nothing was read.
    bool transfer(std::chrono::milliseconds timeout);
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Reads what is left after the child has ended.
    void drain();
    void readOnce();
    // Feeds output to libvterm, stopping after each query the harness answers to type it.
    void show(std::string_view bytes);
    void writePending();
    bool reaped();
    friend struct VtermCallbacks;

    int master_ = -1;
    pid_t child_ = -1;
    std::optional<int> exitStatus_;
    bool hungUp_ = false;
    VTerm* vterm_ = nullptr;
    VTermScreen* vtermScreen_ = nullptr;
    bool cursorVisible_ = true;
    CursorShape cursorShape_;
    std::vector<QueryAnswer> answers_;
    bool ownDeviceAttributes_ = false;
    std::size_t queriesSeenUpTo_ = 0;  // offset in rawOutput_ up to which queries were answered
    ApcFilter apcFilter_;
    std::string rawOutput_;
    std::string toChild_;
    std::string initialStty_;
    std::vector<unsigned char> initialModes_;  // the termios of initialStty_, as bytes
};

}  // namespace brelko::testing
