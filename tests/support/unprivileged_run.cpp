// A forked child gives up root before the part runs and writes the part's text to a pipe; the
// parent reads it with a time bound.
#include "support/unprivileged_run.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brelko::testing {

namespace {

constexpr const char* kUnprivilegedUser = "nobody";

struct Credentials {
    uid_t uid;
    gid_t gid;
};

// A pipe may take only part of the text, so the rest is offered again until all is written. Any
// error but an interruption ends the writing silently.
void writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        written += static_cast<std::size_t>(put);
    }
}

// Group first: once the user is changed, the group can no longer be.
std::string dropTo(const Credentials& user)
{
    if (::setgroups(0, nullptr) != 0) return std::string("setgroups: ") + std::strerror(errno);
    if (::setgid(user.gid) != 0) return std::string("setgid: ") + std::strerror(errno);
    if (::setuid(user.uid) != 0) return std::string("setuid: ") + std::strerror(errno);
    // Success here means the drop did not last, and the part would not run under the permissions
    // it is meant to meet.
    if (::setuid(0) == 0) return "root could be taken back after setuid";
    return "";
}

// Ends with _exit, so the forked copy never returns into the test runner and flushes no stdio
// buffers inherited from it. The status is 0 even when the drop failed or the part threw; only the
// text tells.
[[noreturn]] void runChild(int out, const std::optional<Credentials>& user, const std::function<std::string()>& part)
{
    std::string text;
    if (user) text = dropTo(*user);
    if (text.empty()) {
        try {
            text = part();
        } catch (const std::exception& e) {
            text = std::string("the part threw: ") + e.what();
        } catch (...) {
            text = "the part threw";
        }
    } else {
        text = "could not drop root: " + text;
    }
    writeAll(out, text);
    ::_exit(0);
}

std::string statusText(int status)
{
    if (WIFEXITED(status)) return "the child exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "the child was ended by signal " + std::to_string(WTERMSIG(status));
    return "the child ended oddly";
}

}  // namespace

std::optional<std::string> runUnprivileged(const std::function<std::string()>& part, std::chrono::seconds bound)
{
    std::optional<Credentials> user;
    if (::geteuid() == 0) {
        const passwd* entry = ::getpwnam(kUnprivilegedUser);
        if (entry == nullptr || entry->pw_uid == 0) return std::nullopt;
        user = Credentials{entry->pw_uid, entry->pw_gid};
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) return std::string("fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(pipeFds[1], user, part);
    }
    ::close(pipeFds[1]);

    std::string text;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{pipeFds[0], POLLIN, 0};
        // With no time left poll is not called at all, and the 0 counts as a timeout like poll's
        // own.
        const int ready = left.count() > 0 ? ::poll(&fd, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file comes when the last write end is closed. The parent therefore closed its own
        // copy before the loop; otherwise it would wait here until the deadline.
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    // The kill must come before waitpid, which has no time limit and would wait for a stuck part.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return "the part did not end within " + std::to_string(bound.count()) + " s";
    // runChild itself exits with 0, so another status means that the part ended the process or a
    // signal did. Text received before that is kept in the answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return statusText(status) + " after: " + text;
    return text;
}

}  // namespace brelko::testing
