// Runs part of a test as a user without privileges, so that file permissions hold for it as
// they do for anyone: as it is when the test runs as such a user, as "nobody" when it runs
// as root.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace brelko::testing {

// The text `part` returns, run in a child process that, under root, drops to "nobody" (its
// group, no supplementary groups) before the part runs. The text tells instead what went wrong
// when the child could not drop, threw, died or outlived `bound` (then it is killed).
// nullopt when the test runs as root and no unprivileged user exists to drop to.
std::optional<std::string> runUnprivileged(const std::function<std::string()>& part,
                                           std::chrono::seconds bound = std::chrono::seconds(30));

}  // namespace brelko::testing
