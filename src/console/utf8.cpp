// UTF-8 decoding and encoding; invalid input never passes through raw.
#include "console/utf8.hpp"

#include <algorithm>

namespace brelko {

namespace {

// Converts between UTF-8 bytes and code points in both directions. Decoding widens the leading
// ASCII run in one go, then walks the rest a sequence at a time, sized by utf8SequenceLength.
// Encoding goes character by character through appendUtf8, which hands everything from U+0080 up
// to the multibyte branches here.
constexpr char32_t kReplacement = kReplacementCharacter;

}  // namespace

std::u32string decodeUtf8(std::string_view text)
{
    // The ASCII run at the start, most often the whole text, is widened in one step.
    const auto firstNonAscii = std::find_if(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    std::u32string out(text.begin(), firstNonAscii);
    out.reserve(text.size());
    std::size_t i = out.size();
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = utf8SequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // A sequence that would run past the end stops here, so the loop below can read text[i +
        // k] without a bounds test. E2 82 at the end gives two U+FFFD.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        char32_t c = lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Two-byte overlong forms need no test, as utf8SequenceLength already gives 0 for C0 and
        // C1.
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (!valid || overlong || surrogate || c > 0x10FFFF) {
            out.push_back(kReplacement);
            // Only the lead is skipped, so the bytes after it are examined afresh: E2 41 42 gives
            // U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void appendMultibyteUtf8(std::string& out, char32_t c)
{
    if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

}  // namespace brelko
