// The kept-job folder's rules where they are easy to get wrong: a folder others may write in
// through its group alone or through the world bit alone, a folder of another user, a umask
// that takes the owner's write bit, and a write that fails part way, which leaves no file.
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/printer/kept_jobs.hpp"
#include "support/unprivileged_run.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp (which anyone may write in), so that an unprivileged part can
// make its own; removed when it goes.
struct ScratchFolder {
    ScratchFolder()
    {
        char pattern[] = "/tmp/brelko42-kept-rules-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::string listing(const fs::path& folder)
{
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) names += entry.path().filename().string() + " ";
    return names;
}

TEST(KeptJobRules, AFolderOthersMayWriteInIsNotUsed)
{
    const struct {
        const char* name;
        fs::perms mode;
    } cases[] = {
        {"group-writable", fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec},
        {"writable by all others", fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec},
        {"group-writable with the sticky bit", fs::perms::owner_all | fs::perms::group_all | fs::perms::sticky_bit},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        ASSERT_FALSE(scratch.path.empty());
        const fs::path folder = scratch.path / "brelko42";
        fs::create_directory(folder);
        fs::permissions(folder, c.mode);
        const Outcome<std::string> kept = keepJob(folder.string(), "job\r\n");
        EXPECT_FALSE(kept.ok()) << c.name;
        EXPECT_EQ(kept.failure().reason, folder.string() + ": not a folder of this user's alone") << c.name;
        EXPECT_EQ(listing(folder), "") << c.name;
    }
}

// Root could write in any folder: one that belongs to another user is refused all the same.
// Without root, the root folder is such a folder.
TEST(KeptJobRules, AFolderOfAnotherUserIsNotUsed)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    fs::path folder = "/";
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || nobody->pw_uid == 0) GTEST_SKIP() << "no other user to own the folder";
        folder = scratch.path / "brelko42";
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0700);
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const Outcome<std::string> kept = keepJob(folder.string(), "job\r\n");
    EXPECT_FALSE(kept.ok()) << kept.value();
    EXPECT_EQ(kept.failure().reason, folder.string() + ": not a folder of this user's alone");
    if (folder != "/") {
        EXPECT_EQ(listing(folder), "");
    }
}

// With a umask of 0277 the folders would be made read-only for their owner and the file
// unreadable by the owner's group only: the folders are set to 0700, the file stays the user's.
TEST(KeptJobRules, AUmaskThatTakesTheOwnersWriteBitStillKeepsTheJob)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    ::chmod(scratch.path.c_str(), 01777);
    const fs::path folder = scratch.path / "state" / "brelko42";
    const std::optional<std::string> outcome = testing::runUnprivileged([&] {
        ::umask(0277);
        const Outcome<std::string> kept = keepJob(folder.string(), "LINE 1\r\n");
        if (!kept) return "not kept: " + kept.failure().reason;
        std::string result;
        for (const fs::path& made : {scratch.path / "state", folder}) {
            struct stat status {};
            ::stat(made.c_str(), &status);
            result += made.filename().string() + " " + std::to_string(status.st_mode & 07777) + "; ";
        }
        struct stat status {};
        ::stat(kept.value().c_str(), &status);
        result += "file " + std::to_string(status.st_mode & 07777) + " " + std::to_string(status.st_size);
        return result;
    });
    if (!outcome) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*outcome, "state 448; brelko42 448; file 256 8") << "modes in decimal: 448 is 0700, 256 is 0400";
}

// A file size limit stops the write part way (EFBIG after the first bytes): the part that was
// written is removed, and the reason is the write's.
TEST(KeptJobRules, AWriteThatFailsPartWayLeavesNoFile)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    ::chmod(scratch.path.c_str(), 01777);
    const fs::path folder = scratch.path / "brelko42";
    const std::optional<std::string> outcome = testing::runUnprivileged([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        const Outcome<std::string> kept = keepJob(folder.string(), std::string(1000, 'x'));
        if (kept) return "kept at " + kept.value();
        return kept.failure().reason + "|" + listing(folder);
    });
    if (!outcome) GTEST_SKIP() << "no unprivileged user to run as";
    const std::size_t bar = outcome->find('|');
    ASSERT_NE(bar, std::string::npos) << *outcome;
    EXPECT_TRUE(outcome->substr(0, bar).starts_with(folder.string() + "/job-")) << *outcome;
    EXPECT_TRUE(outcome->substr(0, bar).ends_with(".txt: File too large")) << *outcome;
    EXPECT_EQ(outcome->substr(bar + 1), "") << "no partial file is left";
}

}  // namespace
}  // namespace brelko
