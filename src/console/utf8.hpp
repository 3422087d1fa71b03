// Texts are UTF-8 in the program and characters (code points) on the screen and in the
// line editor; these two conversions are the only place where one becomes the other.
#pragma once

#include <string>
#include <string_view>

namespace brelko {

// What a byte that is not valid UTF-8 becomes.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes that are not valid UTF-8 become U+FFFD, one for each bad byte.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
// The two to four bytes of a character from U+0080 on.
void appendMultibyteUtf8(std::string& out, char32_t c);

// Inline for ASCII, which is nearly every character the program writes.
inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else
        appendMultibyteUtf8(out, c);
}

}  // namespace brelko
