// Keeping a job the spooler did not take; see kept_jobs.hpp.
#include "platform/printer/kept_jobs.hpp"

#include "platform/process/write_all.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace brelko {

namespace {

constexpr const char* kProgramFolder = "brelko42";
constexpr int kNameTries = 100;

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

Failure failureOf(const std::string& what, int error) { return {what + ": " + std::strerror(error), error}; }

// Makes every missing folder of the path, each for the user alone.
Outcome<void> makeFolders(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            ::chmod(prefix.c_str(), 0700);  // whatever the umask took away
        } else if (errno != EEXIST) {
            return failureOf(prefix, errno);
        }
        if (end == std::string::npos) return {};
    }
}

// The folder itself, opened without following a link, and only when it is the user's own
// and nobody else may write in it.
Outcome<int> openOwnFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failureOf(folder, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 022) != 0) {
        ::close(fd);
        return Failure{folder + ": not a folder of this user's alone"};
    }
    return fd;
}

// job-YYYYMMDD-HHMMSS-PID.txt, with -N before .txt when that name is taken.
std::string jobName(int attempt)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("job-") + stamp + "-" + std::to_string(::getpid());
    if (attempt > 0) name += "-" + std::to_string(attempt);
    return name + ".txt";
}

// Writes the bytes to a new file of the open folder.
Outcome<std::string> keepIn(int folderFd, const std::string& folder, std::string_view bytes)
{
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const std::string name = jobName(attempt);
        const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        const std::string path = folder + "/" + name;
        if (fd < 0) return failureOf(path, errno);
        const bool written = writeAll(fd, bytes);
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            const int failed = written ? errno : error;
            ::unlinkat(folderFd, name.c_str(), 0);
            return failureOf(path, failed);
        }
        return path;
    }
    return Failure{folder + ": no free name"};
}

}  // namespace

std::string keptJobFolder(const char* stateHome, const char* home)
{
    if (isAbsolute(stateHome)) return std::string(stateHome) + "/" + kProgramFolder;
    std::string base;
    if (isAbsolute(home)) {
        base = home;
    } else if (const passwd* user = ::getpwuid(::geteuid()); user != nullptr && isAbsolute(user->pw_dir)) {
        base = user->pw_dir;
    } else {
        return {};
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base == "/") base.clear();
    return base + "/.local/state/" + kProgramFolder;
}

Outcome<std::string> keepJob(const std::string& folder, std::string_view bytes)
{
    if (folder.empty() || folder[0] != '/') return Failure{"no home folder to keep it in"};
    if (const Outcome<void> made = makeFolders(folder); !made) return made.failure();
    const Outcome<int> folderFd = openOwnFolder(folder);
    if (!folderFd) return folderFd.failure();
    Outcome<std::string> kept = keepIn(folderFd.value(), folder, bytes);
    ::close(folderFd.value());
    return kept;
}

}  // namespace brelko
