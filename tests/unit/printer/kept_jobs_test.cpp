// Where a job the spooler did not take is kept, and how safely the file is made.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/printer/kept_jobs.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;

// Checks how the folder for kept jobs is chosen and how a job is written there. The choice is text
// in, text out: keptJobFolder gets two settings and its result is compared with a table. The
// keepJob tests work on a real folder that the fixture makes under /tmp and removes after the
// test. Jobs that are kept are read back and compared by content, name and mode; folders that are
// refused must give a failure with a reason and no file.
TEST(KeptJobFolder, StateHomeWhenAbsoluteOtherwiseTheHomeFolder)
{
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    // A home of "/" is reduced to nothing, since joining it as it stands would expect
    // "//.local/state/brelko42" where the "/" row expects a single slash.
    const std::string ownHome = std::string(user->pw_dir) == "/" ? "" : user->pw_dir;
    const struct {
        const char* stateHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/var/x", "/home/u", "/var/x/brelko42"},
        {nullptr, "/home/u", "/home/u/.local/state/brelko42"},
        {"", "/home/u", "/home/u/.local/state/brelko42"},
        {"relative/state", "/home/u", "/home/u/.local/state/brelko42"},
        {nullptr, "/home/u/", "/home/u/.local/state/brelko42"},
        {nullptr, "/", "/.local/state/brelko42"},
        {nullptr, nullptr, ownHome + "/.local/state/brelko42"},
        {nullptr, "~", ownHome + "/.local/state/brelko42"},
    };
    for (const auto& row : cases) {
        // Streaming a null const char* is not allowed, so an unset setting is shown as a word.
        EXPECT_EQ(keptJobFolder(row.stateHome, row.home), row.folder)
            << (row.stateHome ? row.stateHome : "(unset)") << " / " << (row.home ? row.home : "(unset)");
    }
}

class KeptJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brelko42-kept-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(KeptJobTest, NewFileForTheUserAloneInFoldersForTheUserAlone)
{
    const fs::path folder = dir_ / "state" / "deeper" / "brelko42";
    // The length is given because the text holds a zero byte that would end a C string: 8 bytes
    // for the line, then the zero, 0xff, CR and LF make 12.
    const std::string bytes("LINE 1\r\n\0\xff\r\n", 12);
    const Outcome<std::string> first = keepJob(folder.string(), bytes);
    const Outcome<std::string> second = keepJob(folder.string(), "again\r\n");
    ASSERT_TRUE(first.ok()) << first.failure().reason;
    ASSERT_TRUE(second.ok()) << second.failure().reason;
    EXPECT_NE(first.value(), second.value()) << "a second job never overwrites the first";
    // job-YYYYMMDD-HHMMSS-PID.txt, and -1 before .txt for the second job of the same second.
    const std::string firstName = fs::path(first.value()).filename().string();
    const std::string pid = std::to_string(::getpid());
    EXPECT_TRUE(firstName.starts_with("job-")) << firstName;
    EXPECT_TRUE(firstName.ends_with("-" + pid + ".txt")) << firstName;
    // The fixed part is 24 characters, so a process number of 1234 gives a name of 28.
    EXPECT_EQ(firstName.size(), std::string("job-YYYYMMDD-HHMMSS-.txt").size() + pid.size()) << firstName;
    const std::string secondName = fs::path(second.value()).filename().string();
    // The first 20 characters reach through the seconds and the dash after them. The clock may
    // tick between the two calls, and then the second name needs no suffix, so it is compared only
    // when both times agree. Cutting 4 characters drops ".txt".
    if (secondName.substr(0, 20) == firstName.substr(0, 20)) {
        EXPECT_EQ(secondName, firstName.substr(0, firstName.size() - 4) + "-1.txt");
    }
    EXPECT_EQ(contentsOf(first.value()), bytes);
    EXPECT_EQ(fs::path(first.value()).parent_path(), folder);
    EXPECT_EQ(fs::status(first.value()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The parents that keepJob had to make on the way are held to the same mode as the last
    // folder.
    for (const fs::path& made : {dir_ / "state", dir_ / "state" / "deeper", folder})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
}

TEST_F(KeptJobTest, FolderThatIsALinkOrOpenToOthersIsNotUsed)
{
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, dir_ / "linked");
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    // Set separately because the umask would take bits away from the mode a new folder is made
    // with.
    fs::permissions(shared, fs::perms::all);
    for (const fs::path& folder : {dir_ / "linked", shared}) {
        const Outcome<std::string> kept = keepJob(folder.string(), "job\r\n");
        EXPECT_FALSE(kept.ok()) << folder;
        EXPECT_NE(kept.failure().reason.find(folder.string()), std::string::npos) << kept.failure().reason;
    }
    // Looks at the link's target itself, which shows that nothing was written through the link.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_empty(shared));
}

TEST_F(KeptJobTest, NoFolderIsNoFile)
{
    for (const char* folder : {"", "relative/brelko42"}) {
        const Outcome<std::string> kept = keepJob(folder, "job\r\n");
        EXPECT_FALSE(kept.ok()) << folder;
        EXPECT_FALSE(kept.failure().reason.empty()) << folder;
    }
}

}  // namespace
}  // namespace brelko
