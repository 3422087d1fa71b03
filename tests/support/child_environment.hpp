// The environment a test gives the real binary: the test's own, without any variable that
// changes what the program does (the locale, the terminal and its size, the printer), and
// with the ones the test means set again. So no run depends on the shell it was started from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelko::testing {

// The locale the runs get unless a test chooses another.
inline constexpr std::string_view kDefaultLocale = "C.UTF-8";

// `chosen` holds NAME=VALUE entries, which are set, and bare NAMEs, which are left unset.
// LANG and LC_ALL are the default locale and TERM is `term` unless `chosen` says otherwise;
// LINES, COLUMNS and BRELKO42_PRINTER are set only when `chosen` sets them.
std::vector<std::string> childEnvironment(std::string_view term, const std::vector<std::string>& chosen);

}  // namespace brelko::testing
