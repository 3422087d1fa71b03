// Text as a JSON string, escaped as RFC 8259 asks and as the batch tool's JSON has always
// been written: \" \\ \b \f \n \r \t, the other controls as \u00xx, everything else as is.
#pragma once

#include <string>
#include <string_view>

namespace brelko {

// Quotes included. Bytes that are not valid UTF-8 become U+FFFD, so the document stays valid.
void appendJsonString(std::string& out, std::string_view text);
std::string jsonString(std::string_view text);

}  // namespace brelko
