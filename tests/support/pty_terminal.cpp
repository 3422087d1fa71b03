// The pseudo-terminal harness: one child in its own session on a fresh pty, its output fed to
// a libvterm screen, and typed keys and libvterm's own replies (DA1, cursor reports) written
// back to it. Every wait is a poll() with a deadline; the child is always reaped.
#include "support/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "support/apc_filter.hpp"
#include "support/child_environment.hpp"
#include "support/trace_screen.hpp"

namespace brelko::testing {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest type() waits without the child taking a single byte.
constexpr milliseconds kTypeStall{5000};
// Bounds pump() and drain() against a child that never stops writing.
constexpr milliseconds kPumpLimit{10000};
constexpr milliseconds kExitPollInterval{10};
constexpr std::size_t kReadChunk = 16384;

// Reads errno, so it has to come straight after the call that failed.
[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

milliseconds remaining(Clock::time_point deadline)
{
    // Rounded up, so 0.4 ms left becomes 1 and the poll loops do not spin through the last
    // fraction. Never negative, because poll takes a negative timeout as no limit at all.
    return std::max(std::chrono::ceil<milliseconds>(deadline - Clock::now()), milliseconds(0));
}

// The same text as `stty -g` prints, so that a snapshot can be compared with the child's own.
std::string sttyFormat(const termios& modes)
{
    // The four flag words come first and the control characters after them, all in hex with colons
    // between.
    std::vector<unsigned long> fields{modes.c_iflag, modes.c_oflag, modes.c_cflag, modes.c_lflag};
    fields.insert(fields.end(), std::begin(modes.c_cc), std::end(modes.c_cc));
    std::string text;
    for (unsigned long field : fields) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%lx", field);
        if (!text.empty()) text += ':';
        text += hex;
    }
    return text;
}

std::string sttyOf(int fd)
{
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) throwErrno("tcgetattr");
    return sttyFormat(modes);
}

std::vector<char*> nullTerminated(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void execChild(int slave, bool ownSession, char** argv, char** envp)
{
    // Gives the child a session without a controlling terminal: the slave is just put on
    // descriptors 0 to 2, while login_tty in the other branch also makes it the session's
    // controlling terminal.
    if (ownSession) {
        if (setsid() < 0) _exit(126);
        for (int fd = 0; fd <= 2; ++fd)
            if (dup2(slave, fd) < 0) _exit(126);
        // A slave that already is one of 0 to 2 must stay open, as it is the child's standard
        // stream.
        if (slave > 2) close(slave);
    } else if (login_tty(slave) != 0) {
        _exit(126);
    }
    // Ignored signals and the signal mask survive exec; the program must start with neither.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signo = 1; signo < NSIG; ++signo) signal(signo, SIG_DFL);
    execve(argv[0], argv, envp);
    static constexpr char kMessage[] = "pty_terminal: exec failed\n";
    [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    // _exit skips the exit handlers and stdio buffers copied from the test process, which would
    // otherwise run and be written twice. 127 means that the program could not be started, 126
    // that the terminal could not be set up.
    _exit(127);
}

}  // namespace

// What libvterm calls while it reads the child's output. `user` is the PtyTerminal given when the
// callbacks were set, and the functions only update its members; queued replies are sent later by
// writePending().
struct VtermCallbacks {
    static void output(const char* bytes, std::size_t length, void* user)
    {
        auto* terminal = static_cast<PtyTerminal*>(user);
        const std::string_view reply(bytes, length);
        // libvterm answers the device attributes in one piece; the harness may answer instead.
        if (terminal->ownDeviceAttributes_ && reply == "\033[?1;2c") return;
        terminal->toChild_.append(reply);
    }

    static int termProp(VTermProp prop, VTermValue* value, void* user)
    {
        auto* terminal = static_cast<PtyTerminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean;
        if (prop == VTERM_PROP_CURSORBLINK) terminal->cursorShape_.blinking = value->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) terminal->cursorShape_.form = value->number;
        // Tells libvterm that the property was accepted.
        return 1;
    }

    // Static, because libvterm keeps the pointer to this table and not a copy.
    static constexpr VTermScreenCallbacks screen{
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = &termProp,
        .bell = nullptr,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
};

PtyTerminal::PtyTerminal(std::vector<std::string> argv, PtyOptions options)
{
    if (argv.empty()) throw std::invalid_argument("PtyTerminal needs a program to run");
    answers_ = options.answers;
    // When the test answers this query itself, libvterm's own reply to it is dropped, so the child
    // does not get two answers.
    ownDeviceAttributes_ =
        std::any_of(answers_.begin(), answers_.end(), [](const QueryAnswer& a) { return a.query == "\033[c"; });
    std::vector<std::string> env = childEnvironment(options.term, options.env);
    // Built before the fork, as the child may not allocate memory between fork and exec.
    std::vector<char*> argvPointers = nullTerminated(argv);
    std::vector<char*> envPointers = nullTerminated(env);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.cols);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throwErrno("openpty");
    try {
        // Otherwise programs started later would inherit the master, and closing it here would no
        // longer hang up the terminal.
        if (fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) throwErrno("fcntl");
        // readOnce() and writePending() count on EAGAIN when the pty has nothing to give or no
        // room; a blocking descriptor could hold them past their deadline.
        if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) throwErrno("fcntl");
        // Taken before the fork, while the child cannot yet have changed the modes.
        initialStty_ = sttyOf(slave);
        termios modes{};
        if (tcgetattr(slave, &modes) != 0) throwErrno("tcgetattr");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&modes);
        initialModes_.assign(bytes, bytes + sizeof modes);
        child_ = fork();
        if (child_ < 0) throwErrno("fork");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so both descriptors
        // are closed by hand.
        close(slave);
        close(master_);
        throw;
    }
    if (child_ == 0) {
        close(master_);
        execChild(slave, options.ownSession, argvPointers.data(), envPointers.data());
    }
    // While this process held the slave open, the master would never report the hang-up after the
    // child's exit.
    close(slave);

    vterm_ = vterm_new(options.rows, options.cols);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &VtermCallbacks::output, this);
    vtermScreen_ = vterm_obtain_screen(vterm_);
    vterm_screen_enable_altscreen(vtermScreen_, options.alternateScreen ? 1 : 0);
    vterm_screen_set_callbacks(vtermScreen_, &VtermCallbacks::screen, this);
    // Comes after the callbacks are set, so that the cursor properties the reset establishes reach
    // termProp.
    vterm_screen_reset(vtermScreen_, 1);
}

PtyTerminal::~PtyTerminal()
{
    if (!reaped()) {
        // The child leads its own process group; take any children it started along with it.
        kill(-child_, SIGKILL);
        // The group does not exist until the child has called setsid, so a child killed very early
        // is reached only by its own number.
        kill(child_, SIGKILL);
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    vterm_free(vterm_);
    if (master_ >= 0) close(master_);
}

// Collects the exit status once and keeps it. A second waitpid for the same child would fail, so
// the later calls answer from exitStatus_. A child ended by SIGTERM, signal 15, gives 143.
bool PtyTerminal::reaped()
{
    if (exitStatus_) return true;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) != child_) return false;
    exitStatus_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

// Takes at most one buffer; what remains makes the next poll return at once.
void PtyTerminal::readOnce()
{
    char buffer[kReadChunk];
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
        show(std::string_view(buffer, static_cast<std::size_t>(count)));
        return;
    }
    // EIO (or end of file) once every slave descriptor is closed and all output has been read.
    if (count == 0 || errno == EIO) {
        // Nothing more can reach the child, and emptying the queue is also what lets the loop in
        // type() end.
        hungUp_ = true;
        toChild_.clear();
    } else if (errno != EAGAIN && errno != EINTR) {
        throwErrno("read from pty");
    }
}

// Adds the bytes to the raw output and feeds them to libvterm in pieces, each cut right after a
// query the test answers. libvterm's replies to what came before a query are thus queued ahead of
// the test's answer, and the child receives all of them in the order it asked. `fed` marks what
// this call has passed on, queriesSeenUpTo_ where the search for queries resumes.
void PtyTerminal::show(std::string_view bytes)
{
    const std::size_t start = rawOutput_.size();
    rawOutput_.append(bytes);
    std::size_t fed = start;
    for (;;) {
        // The earliest query ending after what was answered so far; it may have begun in an
        // earlier read.
        std::size_t queryEnd = std::string::npos;
        const QueryAnswer* first = nullptr;
        for (const QueryAnswer& a : answers_) {
            const std::size_t at = rawOutput_.find(a.query, queriesSeenUpTo_);
            // If two queries end at the same place, the one listed first is answered.
            if (at != std::string::npos && at + a.query.size() < queryEnd) {
                queryEnd = at + a.query.size();
                first = &a;
            }
        }
        if (first == nullptr) break;
        // The filter sees each byte once and in order, and only what it returns goes to libvterm,
        // while the raw output keeps everything.
        const std::string part = apcFilter_.pass(std::string_view(rawOutput_).substr(fed, queryEnd - fed));
        vterm_input_write(vterm_, part.data(), part.size());
        toChild_ += first->answer;
        fed = queryEnd;
        queriesSeenUpTo_ = queryEnd;
    }
    const std::string rest = apcFilter_.pass(std::string_view(rawOutput_).substr(fed));
    vterm_input_write(vterm_, rest.data(), rest.size());
    // A query still to come may have begun in the last few bytes; none can lie before them.
    std::size_t longest = 0;
    for (const QueryAnswer& a : answers_) longest = std::max(longest, a.query.size());
    // With a longest query of 3 bytes and 100 bytes received the search resumes at 98, so a query
    // that began in the last two bytes is still found. The maximum keeps it from going back into a
    // query already answered.
    if (longest > 0 && rawOutput_.size() >= longest)
        queriesSeenUpTo_ = std::max(queriesSeenUpTo_, rawOutput_.size() - longest + 1);
}

// Sends as much as the pty takes now. The rest stays queued for a later transfer(), also on
// EAGAIN.
void PtyTerminal::writePending()
{
    ssize_t count = write(master_, toChild_.data(), toChild_.size());
    if (count > 0) {
        toChild_.erase(0, static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EIO) {
        hungUp_ = true;
        toChild_.clear();
    } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
        throwErrno("write to pty");
    }
}

// One round of waiting, reading and writing, on which all the waits are built. True means that
// output arrived; false can also mean that only keys were sent.
bool PtyTerminal::transfer(milliseconds timeout)
{
    if (hungUp_) {
        // A poll without descriptors is a plain sleep. After a hang-up the pty would be ready at
        // once each time, and a caller waiting for the exit would spin.
        poll(nullptr, 0, static_cast<int>(timeout.count()));
        return false;
    }
    // POLLOUT is asked for only with something to send, since a pty nearly always has room and the
    // poll would return at once.
    pollfd pty{master_, static_cast<short>(POLLIN | (toChild_.empty() ? 0 : POLLOUT)), 0};
    int ready = poll(&pty, 1, static_cast<int>(timeout.count()));
    if (ready < 0 && errno != EINTR) throwErrno("poll");
    if (ready <= 0) return false;
    std::size_t before = rawOutput_.size();
    // A hang-up leads to a read as well, so output still in the pty is taken before the read fails
    // and sets hungUp_.
    if (pty.revents & (POLLIN | POLLHUP | POLLERR)) readOnce();
    // Replies that libvterm produced for what was just read go out at once.
    if (!toChild_.empty() && !hungUp_) writePending();
    return rawOutput_.size() != before;
}

bool PtyTerminal::waitUntil(const std::function<bool()>& done, milliseconds timeout)
{
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Checked before the deadline, so a timeout of 0 still looks once and output from the last
        // round still counts. After a hang-up the screen can no longer change, so waiting on would
        // be useless.
        if (done()) return true;
        if (hungUp_ || Clock::now() >= deadline) return false;
        transfer(remaining(deadline));
    }
}

void PtyTerminal::drain()
{
    Clock::time_point limit = Clock::now() + kPumpLimit;
    // Reads what is already there without waiting, and stops at the first round that brings
    // nothing.
    while (!hungUp_ && Clock::now() < limit && transfer(milliseconds(0))) {
    }
}

// Returns once the pty has taken all the bytes, which does not mean that the program has read
// them. Keys typed after a hang-up are dropped without an error.
void PtyTerminal::type(std::string_view bytes)
{
    if (hungUp_) return;
    toChild_.append(bytes);
    Clock::time_point stalledSince = Clock::now();
    while (!toChild_.empty()) {
        std::size_t before = toChild_.size();
        // Output is read in the same rounds, so a child that is blocked on writing can go on and
        // get to its input.
        transfer(std::max(remaining(stalledSince + kTypeStall), milliseconds(1)));
        if (toChild_.size() < before) {
            // The limit starts again with each piece taken, so a long text may take more than 5 s
            // in all.
            stalledSince = Clock::now();
        } else if (Clock::now() >= stalledSince + kTypeStall) {
            throw std::runtime_error("pty_terminal: the child took no typed keys for 5 s");
        }
    }
}

bool PtyTerminal::waitFor(std::string_view text, milliseconds timeout)
{
    // The rows are joined by line feeds, so a text that runs over two rows is found only with '\n'
    // at the break.
    return waitUntil([&] { return screenText().find(text) != std::string::npos; }, timeout);
}

bool PtyTerminal::waitForRow(int rowNumber, std::string_view text, milliseconds timeout)
{
    // The whole row must equal the text, where waitFor is content with a part.
    return waitUntil([&] { return row(rowNumber) == text; }, timeout);
}

// Returns when no output has come for `quiet`, with each arrival starting that time again, or
// after kPumpLimit at the latest.
void PtyTerminal::pump(milliseconds quiet)
{
    Clock::time_point limit = Clock::now() + kPumpLimit;
    Clock::time_point lastOutput = Clock::now();
    while (!hungUp_ && Clock::now() < limit) {
        milliseconds silentFor = remaining(lastOutput + quiet);
        if (silentFor == milliseconds(0)) return;
        if (transfer(std::min(silentFor, remaining(limit)))) lastOutput = Clock::now();
    }
}

std::string PtyTerminal::row(int rowNumber) const { return screenRow(vterm_, vtermScreen_, rowNumber); }

std::vector<std::string> PtyTerminal::screen() const
{
    int rows = 0;
    int cols = 0;
    vterm_get_size(vterm_, &rows, &cols);
    std::vector<std::string> result;
    for (int r = 1; r <= rows; ++r) result.push_back(row(r));
    return result;
}

std::string PtyTerminal::screenText() const
{
    // Empty rows at the bottom are left out, while those between other rows stay, so line numbers
    // still match the screen.
    std::vector<std::string> rows = screen();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += '\n';
        text += rows[i];
    }
    return text;
}

// Rows and columns count from 1 here and from 0 in libvterm. -1 stands for the default colour and
// also for a direct RGB colour, which has no palette index.
CellColours PtyTerminal::colours(int rowNumber, int column) const
{
    VTermScreenCell cell{};
    vterm_screen_get_cell(vtermScreen_, VTermPos{rowNumber - 1, column - 1}, &cell);
    const auto index = [](const VTermColor& colour, bool isDefault) {
        if (isDefault || !VTERM_COLOR_IS_INDEXED(&colour)) return -1;
        return static_cast<int>(colour.indexed.idx);
    };
    return {index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)), index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))};
}

std::pair<int, int> PtyTerminal::cursor() const
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    // Row and then column, both counted from 1.
    return {position.row + 1, position.col + 1};
}

bool PtyTerminal::cursorVisible() const { return cursorVisible_; }

CursorShape PtyTerminal::cursorShape() const { return cursorShape_; }

void PtyTerminal::resize(int rows, int cols)
{
    // The screen takes the new size first, so that the child's redraw is read at that size.
    vterm_set_size(vterm_, rows, cols);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // When the size changes, the kernel sends SIGWINCH to the terminal's foreground process group.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) throwErrno("TIOCSWINSZ");
}

void PtyTerminal::signal(int signo)
{
    // After the child is reaped its number may belong to another process, so nothing is sent then.
    // The signal goes to the child alone, not to its group.
    if (!reaped()) kill(child_, signo);
}

// Closing the master hangs up the child's terminal. The screen and raw output collected so far
// stay readable, but resize() throws from here on. The -1 keeps the destructor from closing the
// number a second time.
void PtyTerminal::closeTerminal()
{
    if (master_ >= 0) close(master_);
    master_ = -1;
    hungUp_ = true;
    toChild_.clear();
}

std::optional<int> PtyTerminal::waitExit(milliseconds timeout)
{
    Clock::time_point deadline = Clock::now() + timeout;
    while (!reaped()) {
        if (Clock::now() >= deadline) return std::nullopt;
        // Output is read while waiting, as a child blocked on a full pty could never exit. The
        // steps are short because the pty need not report the exit itself, for instance while
        // another process still holds the slave.
        transfer(std::min(kExitPollInterval, remaining(deadline)));
    }
    // What the child wrote just before it ended may still lie in the pty.
    drain();
    return exitStatus_;
}

std::size_t PtyTerminal::bytesReceived() const { return rawOutput_.size(); }

const std::string& PtyTerminal::rawOutput() const { return rawOutput_; }

std::string PtyTerminal::slaveStty() const
{
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) throwErrno("ptsname_r");
    // O_NOCTTY keeps the test process from taking this terminal as its own controlling terminal.
    // The slave is opened just for this reading, since a lasting descriptor would hide the
    // hang-up.
    int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) throwErrno("open pty slave");
    std::string modes;
    try {
        modes = sttyOf(slave);
    } catch (...) {
        close(slave);
        throw;
    }
    close(slave);
    return modes;
}

const std::string& PtyTerminal::initialStty() const { return initialStty_; }

void PtyTerminal::setInitialModes()
{
    termios modes{};
    std::memcpy(&modes, initialModes_.data(), sizeof modes);
    // On Linux the modes set through the master are those the child sees on the slave. They take
    // effect at once, without waiting for pending output.
    if (tcsetattr(master_, TCSANOW, &modes) != 0) throwErrno("tcsetattr");
}

}  // namespace brelko::testing
