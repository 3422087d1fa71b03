// No include climbs back up a layer: every #include "..." of a source under src/ names a
// folder that the folder of the source may use, as ARCHITECTURE.md draws them. The rule is a
// table of folders and what each may include; a row test shows that the table refuses what
// climbs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace brelko {
namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;                // under src/; "." for src/main.cpp
    std::set<std::string> mayInclude;  // folders besides its own
};

// From the bottom up. The platform's libraries implement the console's interfaces and know
// nothing of the dialogues; the web page, beside them as a platform of its own, also starts the
// run, as main does for the terminal.
const std::vector<Layer> kLayers = {
    {"engine", {}},
    {"console", {"engine"}},
    {"platform/process", {"engine", "console"}},
    {"platform/picture", {"engine", "console", "platform/process"}},
    {"platform/printer", {"engine", "console", "platform/process"}},
    {"platform/terminal", {"engine", "console", "platform/process", "platform/picture"}},
    {"driver", {"engine", "console"}},
    {"closing", {"engine", "console"}},
    {"title", {"engine", "console"}},
    {"single", {"engine", "console", "driver", "closing"}},
    {"table", {"engine", "console", "driver", "closing"}},
    {"run", {"engine", "console", "driver", "closing", "title", "single", "table"}},
    {"batch", {"engine", "console", "driver", "closing", "title", "single", "table"}},
    {"web", {"engine", "console", "driver", "closing", "title", "single", "table", "run", "batch"}},
    {".",
     {"engine", "console", "driver", "closing", "title", "single", "table", "run", "batch", "platform/process",
      "platform/picture", "platform/printer", "platform/terminal"}},
};

// The layer a folder belongs to: its own, or the one it lies in (web/key_list is the web's).
const Layer* layerOf(const std::string& folder)
{
    for (const Layer& layer : kLayers)
        if (folder == layer.folder || (layer.folder != "." && folder.starts_with(layer.folder + "/"))) return &layer;
    return nullptr;
}

bool mayInclude(const std::string& from, const std::string& to)
{
    const Layer* source = layerOf(from);
    const Layer* target = layerOf(to);
    return source != nullptr && target != nullptr &&
           (target == source || source->mayInclude.count(target->folder) != 0);
}

TEST(IncludeLayers, TheRuleRefusesWhatClimbs)
{
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"console", "engine", true},
        {"engine", "console", false},
        {"console", "platform/terminal", false},
        {"platform/printer", "platform/process", true},
        {"platform/printer", "platform/terminal", false},
        {"platform/terminal", "platform/printer", false},
        {"platform/process", "platform/terminal", false},
        {"platform/terminal", "driver", false},
        {"single", "driver", true},
        {"driver", "single", false},
        {"driver", "run", false},
        {"run", "web", false},
        {"batch", "run", false},
        {"web", "run", true},
        {".", "web", false},
        {"somewhere/new", "engine", false},
        {"web/key_list", "web", true},
        {"platform/terminal", "platform/printer/inner", false},
        {"console", "console/inner", true},
    };
    for (const auto& c : cases) EXPECT_EQ(mayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(IncludeLayers, NoIncludeUnderSrcClimbsBackUp)
{
    const fs::path src = fs::path(BRELKO42_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".hpp")) continue;
        ++files;
        const std::string from = fs::relative(path.parent_path(), src).generic_string();
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const fs::path named(match[1].str());
            // A name without a folder is beside the source (a generated header, a library's own).
            if (!named.has_parent_path()) continue;
            const std::string to = named.parent_path().generic_string();
            EXPECT_TRUE(mayInclude(from, to))
                << fs::relative(path, src).generic_string() << ":" << number << " includes " << named.generic_string();
        }
    }
    EXPECT_GT(files, 100u) << "the sources were found under " << src;
}

}  // namespace
}  // namespace brelko
