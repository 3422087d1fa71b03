// XML escaping over code points, so that a multi-byte character is kept or dropped whole.
#include "batch/xml_text.hpp"

#include "console/utf8.hpp"

namespace brelko {

namespace {

bool allowedInXml(char32_t c)
{
    if (isControlCharacter(c)) return false;
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

std::string xmlText(std::string_view text)
{
    std::string out;
    for (const char32_t c : decodeUtf8(text)) {
        switch (c) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&apos;"; break;
        default:
            if (allowedInXml(c)) appendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace brelko
