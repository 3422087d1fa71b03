// The closing menu and the registration form it prints.
#pragma once

#include <array>
#include <string_view>

#include "console/console.hpp"

namespace brelko {

// Ends the run (choice 2) or returns: after printing the form (1), or at once (3).
void closingMenu(Console& console);
void printRegistrationForm(Console& console);

inline constexpr std::size_t kRegistrationFormLines = 63;
const std::array<std::string_view, kRegistrationFormLines>& registrationFormLines();

}  // namespace brelko
