// Text as XML character data or an attribute value.
#pragma once

#include <string>
#include <string_view>

namespace brelko {

// Escapes & < > " and ', and leaves out every control character (C0, DEL and C1, line ends
// and tabs included) and the non-characters U+FFFE and U+FFFF, so that no text can break the
// markup or the one-line layout. Invalid UTF-8 bytes become U+FFFD.
std::string xmlText(std::string_view text);

}  // namespace brelko
