// Texts are UTF-8 in the program and characters (code points) on the screen and in the
// line editor; these two conversions are the only place where one becomes the other.
#pragma once

#include <string>
#include <string_view>

namespace brelko {

// What a byte that is not valid UTF-8 becomes.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The bytes of the sequence that `lead` begins: 1 for ASCII, 2 to 4, or 0 for a byte that
// begins none (a continuation byte, or a lead only overlong forms and code points beyond
// U+10FFFF would have).
constexpr int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A C0 or C1 control, or DEL: a character that is never shown or kept as itself.
constexpr bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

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
