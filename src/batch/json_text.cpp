// JSON string escaping in place, with no string of its own for a text that is ASCII without
// quotes or controls: a schedule row's fields go out this way a million times.
#include "batch/json_text.hpp"

#include <algorithm>

#include "console/utf8.hpp"

namespace brelko {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

void appendEscaped(std::string& out, char32_t c)
{
    switch (c) {
    case U'"': out += "\\\""; return;
    case U'\\': out += "\\\\"; return;
    case U'\b': out += "\\b"; return;
    case U'\f': out += "\\f"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'\t': out += "\\t"; return;
    default:
        if (c < 0x20) {
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            appendUtf8(out, c);
        }
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    if (std::all_of(text.begin(), text.end(), [](char c) { return isPlain(static_cast<unsigned char>(c)); })) {
        out += text;
    } else {
        for (const char32_t c : decodeUtf8(text)) appendEscaped(out, c);
    }
    out += '"';
}

std::string jsonString(std::string_view text)
{
    std::string out;
    appendJsonString(out, text);
    return out;
}

}  // namespace brelko
