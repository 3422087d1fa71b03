// posix_spawn with three pipes, read and written with poll so no pipe fills up.
#include "support/process_run.hpp"

#include "support/child_environment.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace brelko::testing {

namespace {

// The pointers lead into the strings themselves, so the strings must outlive them unchanged. The
// null at the end is how the child finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& env)
{
    int in[2], out[2], err[2];
    // The child keeps just the copies that dup2 makes on 0, 1 and 2, as those lose the
    // close-on-exec flag. Without the flag it would also inherit the write end of its own standard
    // input and never see it end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = childEnvironment("xterm-256color", env);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = 0;
    // argv[0] is taken as a path; PATH is not searched.
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns the error number instead of setting errno.
    if (spawned != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(spawned));

    ProcessResult result;
    std::size_t written = 0;
    int inFd = in[1];
    // With nothing to write, closing at once gives the child its end of input.
    if (input.empty()) {
        ::close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    // A child that hangs is killed at the limit, so that the test fails instead of waiting.
    const auto deadline = std::chrono::steady_clock::now() + kProcessLimit;
    // Ends when both outputs have reached end of file. That can happen because the parent closed
    // its own copies of their write ends above.
    while (outOpen || errOpen) {
        // poll skips an entry whose descriptor is -1, which is how an output that has ended drops
        // out of the set.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        const nfds_t count = inFd >= 0 ? 3 : 2;
        // Rounded up, so a last fraction of a millisecond still counts as 1 and not as a limit
        // already passed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(fds, count, static_cast<int>(left.count())) == 0) {
            ::kill(pid, SIGKILL);
            result.killedAtLimit = true;
            break;
        }
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            // A hang-up counts as well: read then returns what is left and 0 at the end.
            if (fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
                ::close(fds[i].fd);
                continue;
            }
            (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
        }
        if (!outOpen) out[0] = -1;
        if (!errOpen) err[0] = -1;
        if (inFd >= 0 && fds[2].revents != 0) {
            // POLLOUT promises room for PIPE_BUF bytes: a larger write could block while the
            // child waits for its full standard output to be read.
            const std::size_t piece = std::min<std::size_t>(input.size() - written, PIPE_BUF);
            const ssize_t put = ::write(inFd, input.data() + written, piece);
            if (put > 0) written += static_cast<std::size_t>(put);
            // Closing after the last byte tells the child that its input is complete.
            if (put < 0 || written == input.size()) {
                ::close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) ::close(inFd);
    if (outOpen) ::close(out[0]);
    if (errOpen) ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    // A child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    return result;
}

}  // namespace brelko::testing
