// Shared test helpers for files, line ends and failures.
#include "support/test_files.hpp"

#include <fstream>
#include <sstream>

namespace brelko::testing {

// A file that cannot be opened gives an empty string, where readGolden throws.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        // Added before every "\n", so text that already has CR LF would get a second "\r".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Other exceptions pass through to the caller.
std::optional<FatalError> failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FatalError& failure) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace brelko::testing
