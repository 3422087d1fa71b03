/*
 * Builds a child's environment in two passes. First the test process's own variables are copied,
 * without those that would change what the child does; then the default locale, the terminal type
 * and the caller's entries are laid over the copy. The overlay replaces by name, so no name it
 * sets appears twice and a later entry wins over an earlier one.
 */
#include "support/child_environment.hpp"

#include <algorithm>
#include <array>

extern char** environ;

namespace brelko::testing {

namespace {

// Without '=' find gives npos, so a bare NAME is its own name.
std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// What ncurses, the C library's locale and the program itself read.
bool setByTheTest(std::string_view name)
{
    static constexpr std::array<std::string_view, 16> kNames{
        "LANG", "LANGUAGE", "TERM", "TERMINFO", "TERMINFO_DIRS", "TERMCAP", "COLUMNS", "LINES", "ESCDELAY", "TMUX",
        "STY", "BRELKO42_PRINTER",
        // The terminal's own variables, which tell the program what TERM may not.
        "COLORTERM", "KITTY_WINDOW_ID", "VTE_VERSION", "WEZTERM_PANE"};
    if (std::find(kNames.begin(), kNames.end(), name) != kNames.end()) return true;
    return name.starts_with("LC_") || name.starts_with("NCURSES_") || name.starts_with("BRELKO42_");
}

void put(std::vector<std::string>& environment, const std::string& entry)
{
    const std::string_view name = nameOf(entry);
    std::erase_if(environment, [&](const std::string& old) { return nameOf(old) == name; });
    // A bare NAME stops after the erase, which is how a caller unsets even LANG or TERM.
    if (entry.find('=') != std::string::npos) environment.push_back(entry);
}

}  // namespace

std::vector<std::string> childEnvironment(std::string_view term, const std::vector<std::string>& chosen)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!setByTheTest(nameOf(*entry))) environment.emplace_back(*entry);
    const std::string locale(kDefaultLocale);
    put(environment, "LANG=" + locale);
    put(environment, "LC_ALL=" + locale);
    put(environment, "TERM=" + std::string(term));
    for (const std::string& entry : chosen) put(environment, entry);
    return environment;
}

}  // namespace brelko::testing
