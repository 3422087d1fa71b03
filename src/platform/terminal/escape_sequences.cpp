// Control sequences follow ECMA-48: ESC [, parameter bytes 0x30-0x3F, intermediate bytes
// 0x20-0x2F, one final byte 0x40-0x7E. Application strings (ESC _) and device control strings
// (ESC P, the answer to the version query) run to ESC \.
#include "platform/terminal/escape_sequences.hpp"

#include <algorithm>

namespace brelko {

namespace {

constexpr char kEsc = '\x1b';

bool isParameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }

SequenceScan controlSequence(std::string_view bytes)
{
    std::size_t i = 2;
    while (i < bytes.size() && isParameter(bytes[i])) ++i;
    while (i < bytes.size() && isIntermediate(bytes[i])) ++i;
    if (i == bytes.size()) return {SequenceKind::Incomplete, i};
    if (!isFinal(bytes[i])) return {SequenceKind::NotASequence, 1};
    // The device attributes (ESC [ ? ... c) and window reports (ESC [ ... t) are answers.
    const bool deviceAttributes = bytes[i] == 'c' && i > 2 && bytes[2] == '?';
    const bool answer = deviceAttributes || bytes[i] == 't';
    return {answer ? SequenceKind::Answer : SequenceKind::UnknownKey, i + 1};
}

SequenceScan applicationString(std::string_view bytes)
{
    const std::size_t end = bytes.find("\x1b\\", 2);
    if (end == std::string_view::npos) return {SequenceKind::Incomplete, bytes.size()};
    return {SequenceKind::Answer, end + 2};
}

SequenceScan singleShift(std::string_view bytes)
{
    if (bytes.size() == 2) return {SequenceKind::Incomplete, 2};
    if (!isFinal(bytes[2])) return {SequenceKind::NotASequence, 1};
    return {SequenceKind::UnknownKey, 3};
}

bool isDeviceAttributes(std::string_view bytes, const SequenceScan& scan)
{
    return scan.kind == SequenceKind::Answer && bytes[1] == '[' && bytes[scan.length - 1] == 'c';
}

}  // namespace

SequenceScan scanSequence(std::string_view bytes)
{
    if (bytes.size() < 2) return {SequenceKind::Incomplete, bytes.size()};
    switch (bytes[1]) {
    case '[': return controlSequence(bytes);
    case '_':
    case 'P': return applicationString(bytes);
    case 'O': return singleShift(bytes);
    default: return {SequenceKind::NotASequence, 1};
    }
}

std::vector<bool> answerBytes(std::string_view bytes, const KeyTable& keys)
{
    std::vector<bool> marks(bytes.size(), false);
    for (std::size_t i = 0; i < bytes.size();) {
        const bool atEscape = bytes[i] == kEsc && i + 1 < bytes.size();
        const SequenceScan scan = atEscape ? scanSequence(bytes.substr(i))
                                           : SequenceScan{SequenceKind::NotASequence, 1};
        // While the query waits, keys that the terminfo entry names are decoded before this;
        // any other sequence but a form of a key is taken for part of the answers.
        const bool typedKey = scan.kind == SequenceKind::UnknownKey && keys.keyOfForm(bytes.substr(i, scan.length));
        const bool answer = scan.kind != SequenceKind::NotASequence && !typedKey;
        if (answer) std::fill_n(marks.begin() + static_cast<std::ptrdiff_t>(i), scan.length, true);
        i += answer ? scan.length : 1;
    }
    return marks;
}

bool deviceAttributesAnswered(std::string_view bytes)
{
    for (std::size_t i = bytes.find(kEsc); i != std::string_view::npos; i = bytes.find(kEsc, i + 1)) {
        const std::string_view rest = bytes.substr(i);
        if (isDeviceAttributes(rest, scanSequence(rest))) return true;
    }
    return false;
}

}  // namespace brelko
