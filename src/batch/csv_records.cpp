// A record is parsed from its first byte each time: when its end has not arrived yet, the
// attempt is dropped and made again after the next append, so no state lives between bytes.
// A record is a line or a few; reparsing one costs nothing next to reading it.
#include "batch/csv_records.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace brelko {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes that stop the scan of an unquoted field: the separators, the end of the text
// (the string's terminating NUL), and those that make a record other than plain.
constexpr std::array<bool, 256> kStopsScan = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : {',', '\n', '\r', '"', '\0'}) stops[c] = true;
    for (std::size_t byte = 0x80; byte < stops.size(); ++byte) stops[byte] = true;
    return stops;
}();

bool stopsScan(char c) { return kStopsScan[static_cast<unsigned char>(c)]; }

// The bytes of a word that equal `byte`, each as its high bit (exactly: no carry between bytes).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t differ = word ^ (0x0101010101010101u * byte);
    return ~(((differ & kLows) + kLows) | differ) & ~kLows;
}

// The high bits of a word's bytes as the low eight bits, the first byte lowest.
std::uint64_t byteBits(std::uint64_t highBits) { return ((highBits >> 7) * 0x0102040810204080u) >> 56; }

}  // namespace

void CsvRecordReader::append(std::string_view bytes)
{
    buffer_.erase(0, start_);
    start_ = 0;
    buffer_.resize(buffer_.size() - kPadding);
    buffer_.append(bytes);
    buffer_.append(kPadding, '\0');
}

std::size_t CsvRecordReader::contentEnd() const { return buffer_.size() - kPadding; }

void CsvRecordReader::finish() { finished_ = true; }

std::string& CsvRecordReader::ownedText()
{
    if (ownedUsed_ == owned_.size()) owned_.emplace_back();
    std::string& text = owned_[ownedUsed_++];
    text.clear();
    return text;
}

// From the opening quote at `at`: the field's text (into fields_) and where it ends, at the
// byte after the closing quote and whatever follows it before the next comma or line end.
std::size_t CsvRecordReader::quotedField(std::size_t at, bool& needMore, bool& unclosed)
{
    const std::size_t size = contentEnd();
    std::size_t from = at + 1;
    std::string* rewritten = nullptr;
    for (;;) {
        const std::size_t quote = buffer_.find('"', from);  // the padding holds none
        if (quote == std::string::npos) {
            if (!finished_) {
                needMore = true;
                return size;
            }
            unclosed = true;
            const std::string_view rest(buffer_.data() + from, size - from);
            if (rewritten) {
                *rewritten += rest;
                fields_.push_back(*rewritten);
            } else {
                fields_.push_back(rest);
            }
            return size;
        }
        const bool last = quote + 1 == size;
        if (last && !finished_) {  // a doubled quote may be on its way
            needMore = true;
            return size;
        }
        if (!last && buffer_[quote + 1] == '"') {
            if (!rewritten) rewritten = &ownedText();
            rewritten->append(buffer_, from, quote + 1 - from);
            from = quote + 2;
            continue;
        }
        // The closing quote. Text after it, before the next separator, is kept as written.
        std::size_t end = quote + 1;
        while (end < size && buffer_[end] != ',' && buffer_[end] != '\n' && buffer_[end] != '\r') ++end;
        if (end == size && !finished_) {
            needMore = true;
            return size;
        }
        if (!rewritten && end > quote + 1) rewritten = &ownedText();
        if (rewritten) {
            rewritten->append(buffer_, from, quote - from);
            rewritten->append(buffer_, quote + 1, end - quote - 1);
            fields_.push_back(*rewritten);
        } else {
            fields_.emplace_back(buffer_.data() + from, quote - from);
        }
        return end;
    }
}

// From the start of an unquoted field: the comma or line feed that ends it, or the end of
// the bytes. A quote, a byte above ASCII or a CR other than a line end's makes the record
// other than plain.
std::size_t CsvRecordReader::unquotedFieldEnd(std::size_t at, bool& plain) const
{
    const std::size_t size = contentEnd();
    const char* const bytes = buffer_.data();  // the padding's NUL at bytes[size] stops the scan
    for (;; ++at) {
        while (!stopsScan(bytes[at])) ++at;
        const char c = bytes[at];
        if (c == ',' || c == '\n' || at == size) return at;
        if (c == '\r' && bytes[at + 1] == '\n') continue;
        // A CR last may yet be a line end's: the record is then parsed again with more bytes.
        plain &= c == '\0' || (c == '\r' && at + 1 == size && !finished_);
    }
}

// The common record: one line of at most 64 bytes without quotes, CRs but its line end's, or
// bytes above ASCII. Its commas are found a word at a time and taken from one mask, so that
// no branch depends on the length of a field. Any other record is left to parseRecord.
bool CsvRecordReader::plainLine(CsvRecord& record)
{
    if constexpr (std::endian::native != std::endian::little) return false;
    const char* const bytes = buffer_.data();
    const char* const begin = bytes + start_;
    const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', contentEnd() - start_));
    if (lineFeed == nullptr) return false;
    const char* end = lineFeed > begin && lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
    const auto length = static_cast<std::size_t>(end - begin);
    if (length == 0 || length > kPlainLineLength) return false;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    std::uint64_t commas = 0;
    std::uint64_t others = 0;
    std::uint64_t controls = 0;
    for (std::size_t at = 0; at < length; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, begin + at, sizeof word);  // past the line, at most into the padding
        const std::uint64_t mine = at + sizeof word <= length ? ~0ULL : (1ULL << (8 * (length - at))) - 1;
        const std::uint64_t special = (bytesEqual(word, '"') | bytesEqual(word, '\r') | (word & kHighs));
        others |= special & mine;
        // Below 0x20 (seven bits a byte, so that the addition carries nowhere), or DEL.
        const std::uint64_t belowSpace = ~((word & ~kHighs) + 0x6060606060606060u) & kHighs;
        controls |= (belowSpace | bytesEqual(word, 0x7F)) & mine;
        commas |= byteBits(bytesEqual(word, ',') & mine) << at;
    }
    if (others != 0) return false;
    fields_.clear();
    const char* field = begin;
    for (; commas != 0; commas &= commas - 1) {
        const char* comma = begin + std::countr_zero(commas);
        fields_.emplace_back(field, static_cast<std::size_t>(comma - field));
        field = comma + 1;
    }
    fields_.emplace_back(field, static_cast<std::size_t>(end - field));
    record.fields = fields_;
    record.text = std::string_view(begin, length);
    record.plain = true;
    record.printable = controls == 0;
    record.line = line_++;
    record.unclosedQuote = false;
    start_ = static_cast<std::size_t>(lineFeed + 1 - bytes);
    return true;
}

CsvRecordReader::Parse CsvRecordReader::parseRecord(CsvRecord& record)
{
    fields_.clear();
    ownedUsed_ = 0;
    const std::size_t size = contentEnd();
    const char* const bytes = buffer_.data();
    std::size_t at = start_;
    bool quotedAny = false;
    bool plain = true;
    std::size_t contentEnd = size;
    record.unclosedQuote = false;
    for (;;) {
        if (at < size && bytes[at] == '"') {
            quotedAny = true;
            bool needMore = false;
            at = quotedField(at, needMore, record.unclosedQuote);
            if (needMore) return Parse::NeedMore;
        } else {
            const std::size_t end = unquotedFieldEnd(at, plain);
            if (end == size && !finished_) return Parse::NeedMore;
            std::size_t fieldEnd = end;
            if (end < size && bytes[end] == '\n' && fieldEnd > at && bytes[fieldEnd - 1] == '\r') --fieldEnd;
            fields_.emplace_back(bytes + at, fieldEnd - at);
            at = end;
        }
        if (at == size) break;
        if (bytes[at] == ',') {
            ++at;
            continue;
        }
        contentEnd = at;
        if (bytes[at] == '\n' && at > start_ && bytes[at - 1] == '\r') --contentEnd;
        // A line end: LF, CR LF, or (after a quoted field) a CR alone.
        if (bytes[at] == '\r') {
            if (at + 1 == size && !finished_) return Parse::NeedMore;
            if (at + 1 < size && bytes[at + 1] == '\n') ++at;
        }
        ++at;
        break;
    }
    record.fields = fields_;
    record.text = std::string_view(bytes + start_, std::min(contentEnd, at) - start_);
    record.plain = plain && !quotedAny;
    record.printable = false;
    record.line = line_;
    // Only a quoted field holds line breaks of its own.
    if (quotedAny)
        line_ += static_cast<std::size_t>(std::count(bytes + start_, bytes + at, '\n'));
    else
        line_ += at > start_ && bytes[at - 1] == '\n' ? 1 : 0;
    start_ = at;
    const bool blank = fields_.size() == 1 && fields_[0].empty() && !quotedAny;
    return blank ? Parse::Blank : Parse::Record;
}

bool CsvRecordReader::next(CsvRecord& record)
{
    if (!markChecked_) {
        const std::string_view available(buffer_.data() + start_, contentEnd() - start_);
        if (available.size() < kByteOrderMark.size() && !finished_ && kByteOrderMark.starts_with(available))
            return false;
        if (available.starts_with(kByteOrderMark)) start_ += kByteOrderMark.size();
        markChecked_ = true;
    }
    for (;;) {
        if (start_ == contentEnd()) return false;
        if (plainLine(record)) return true;
        switch (parseRecord(record)) {
        case Parse::NeedMore: return false;
        case Parse::Record: return true;
        case Parse::Blank: break;
        }
    }
}

}  // namespace brelko
