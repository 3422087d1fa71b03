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

std::string reasonOf(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Makes every missing folder of the path, each for the user alone.
std::optional<std::string> makeFolders(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            ::chmod(prefix.c_str(), 0700);  // whatever the umask took away
        } else if (errno != EEXIST) {
            return reasonOf(prefix, errno);
        }
        if (end == std::string::npos) return std::nullopt;
    }
}

// The folder itself, opened without following a link, and only when it is the user's own
// and nobody else may write in it.
int openOwnFolder(const std::string& folder, std::string& failure)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        failure = reasonOf(folder, errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 022) != 0) {
        failure = folder + ": not a folder of this user's alone";
        ::close(fd);
        return -1;
    }
    return fd;
}

// job-YYYYMMDD-HHMMSS-PID.txt, with -N before .txt when that name is taken.
std::string jobName(int attempt)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("job-") + stamp + "-" + std::to_string(::getpid());
    if (attempt > 0) name += "-" + std::to_string(attempt);
    return name + ".txt";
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

KeptJob keepJob(const std::string& folder, std::string_view bytes)
{
    if (folder.empty() || folder[0] != '/') return {std::nullopt, "no home folder to keep it in"};
    if (const auto failure = makeFolders(folder)) return {std::nullopt, *failure};
    std::string failure;
    const int folderFd = openOwnFolder(folder, failure);
    if (folderFd < 0) return {std::nullopt, failure};
    KeptJob kept{std::nullopt, folder + ": no free name"};
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const std::string name = jobName(attempt);
        const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        const std::string path = folder + "/" + name;
        if (fd < 0) {
            kept.failure = reasonOf(path, errno);
            break;
        }
        const bool written = writeAll(fd, bytes);
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            ::unlinkat(folderFd, name.c_str(), 0);
            kept.failure = reasonOf(path, written ? errno : error);
            break;
        }
        kept = {path, {}};
        break;
    }
    ::close(folderFd);
    return kept;
}

}  // namespace brelko
