// The copy of the held standard error after a crash: the whole file, from its start, wherever
// its offset was left, and nothing when it is empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include "platform/process/write_all.hpp"

namespace brelko {
namespace {

std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    return text;
}

TEST(CopyFile, TheWholeFileFromItsStartWhereverItsOffsetIs)
{
    const std::string longText(10000, 'e');  // more than one buffer of the copy
    const struct {
        const char* name;
        std::string text;
        off_t offset;  // where the held file's offset is left; -1 at its end
    } cases[] = {
        {"offset at the end", "brelko42: held message\n", -1},
        {"offset in the middle", "first\nsecond\n", 6},
        {"offset at the start", "first\n", 0},
        {"longer than the copy's buffer, offset at the end", longText, -1},
        {"empty", "", -1},
    };
    for (const auto& c : cases) {
        std::FILE* held = std::tmpfile();
        std::FILE* target = std::tmpfile();
        ASSERT_NE(held, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(writeAll(::fileno(held), c.text)) << c.name;
        if (c.offset >= 0) ::lseek(::fileno(held), c.offset, SEEK_SET);
        copyFile(::fileno(held), ::fileno(target));
        EXPECT_EQ(readAll(::fileno(target)), c.text) << c.name;
        std::fclose(held);
        std::fclose(target);
    }
}

}  // namespace
}  // namespace brelko
