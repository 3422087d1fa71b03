// The quick reading of a number as a schedule mostly holds it ("29000", "3.70", "-12.5"):
// digits with at most one point and an optional sign, nothing else. Its result is the one
// the prompts' answer reader gives, bit for bit; any other text is left to that reader.
#pragma once

#include <optional>
#include <string_view>

namespace brelko {

// The value rounded once to single precision, or false when the text is not written plainly
// or its digits are beyond the quick reading (more than 2^24 once trailing zeros are
// dropped, or a power of ten beyond 10^10). The value comes back through a reference: a
// float and a flag returned together went through memory, which cost more than the reading.
bool readPlainNumber(std::string_view text, float& value);

// The same for a text whose first eight bytes may be read whatever its length (a field of a
// plain CSV record, which its reader keeps in a buffer with padding after it): up to eight
// characters are taken as one word, without a branch for each; any other text as above.
bool readPlainNumberInWord(std::string_view text, float& value);

inline std::optional<float> readPlainNumber(std::string_view text)
{
    float value = 0;
    if (readPlainNumber(text, value)) return value;
    return std::nullopt;
}

}  // namespace brelko
