// The terminal's environment and the decisions made from it; see terminal_environment.hpp.
#include "platform/terminal/terminal_environment.hpp"

#include <cstdlib>

namespace brelko {

namespace {

// Gathers environment variables into one record and answers questions about the terminal from it.
// An unset variable reads as empty text, while the yes-or-no fields count a variable set to
// nothing as set. Cursor shapes and background erasing are both refused behind a multiplexer,
// whatever else is known. The view returned here points into the environment itself, so it holds
// only until that variable changes.
std::string_view variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isSet(const char* name) { return std::getenv(name) != nullptr; }

// TERM is `family` or `family-...` (xterm-256color is of the xterm family).
bool ofFamily(std::string_view term, std::string_view family)
{
    // The dash keeps a longer name out: "foot-extra" is of the foot family, "footclient" is not.
    return term == family || (term.starts_with(family) && term.size() > family.size() && term[family.size()] == '-');
}

}  // namespace

TerminalEnvironment currentTerminalEnvironment()
{
    TerminalEnvironment environment;
    environment.term = variable("TERM");
    environment.colorTerm = variable("COLORTERM");
    environment.multiplexer = isSet("TMUX") || isSet("STY");
    environment.kittyWindow = isSet("KITTY_WINDOW_ID");
    environment.vte = isSet("VTE_VERSION");
    environment.wezterm = isSet("WEZTERM_PANE");
    return environment;
}

bool asksAltAsEscape(const TerminalEnvironment& environment) { return queryPlan(environment) == QueryPlan::Graphics; }

bool takesCursorShapes(const TerminalEnvironment& environment, std::string_view version)
{
    // Comes first because programs inside a multiplexer can inherit the outer terminal's
    // variables, which would otherwise answer yes below.
    if (behindMultiplexer(environment.term, environment.multiplexer)) return false;
    if (environment.kittyWindow || environment.vte || environment.wezterm) return true;
    constexpr std::string_view kFamilies[] = {"xterm-kitty", "kitty",   "rxvt-unicode", "mlterm",
                                              "foot",        "wezterm", "vte",          "gnome"};
    for (const std::string_view family : kFamilies)
        if (ofFamily(environment.term, family)) return true;
    constexpr std::string_view kVersionNames[] = {"kitty", "mlterm", "foot", "WezTerm", "VTE"};
    // A case-sensitive prefix test; an empty version matches no name, so the environment alone
    // decides then.
    for (const std::string_view name : kVersionNames)
        if (version.starts_with(name)) return true;
    return false;
}

bool erasesInBackground(const TerminalEnvironment& environment, bool entryHasBce)
{
    return entryHasBce && !behindMultiplexer(environment.term, environment.multiplexer);
}

int usualCursorShape(const TerminalEnvironment& environment)
{
    // Decided by TERM alone: "rxvt-unicode-256color" gives 2, "xterm-256color" gives 0.
    return ofFamily(environment.term, "rxvt-unicode") || ofFamily(environment.term, "mlterm") ? 2 : 0;
}

// The space before q belongs to the sequence: shape 4 gives ESC, "[4 q".
std::string cursorShapeSequence(int shape) { return "\x1b[" + std::to_string(shape) + " q"; }

}  // namespace brelko
