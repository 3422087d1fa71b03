// A record is parsed from its first byte each time: when its end has not arrived yet, the
// attempt is dropped and made again after the next append, so no state lives between bytes.
// A record is a line or a few; reparsing one costs nothing next to reading it.
#include "batch/csv_records.hpp"

#include <algorithm>
#include <array>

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

}  // namespace

void CsvRecordReader::append(std::string_view bytes)
{
    buffer_.erase(0, start_);
    start_ = 0;
    buffer_.append(bytes);
}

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
    const std::size_t size = buffer_.size();
    std::size_t from = at + 1;
    std::string* rewritten = nullptr;
    for (;;) {
        const std::size_t quote = buffer_.find('"', from);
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
    const std::size_t size = buffer_.size();
    const char* const bytes = buffer_.c_str();  // the NUL at bytes[size] stops the scan
    for (;; ++at) {
        while (!stopsScan(bytes[at])) ++at;
        const char c = bytes[at];
        if (c == ',' || c == '\n' || at == size) return at;
        if (c == '\r' && bytes[at + 1] == '\n') continue;
        // A CR last may yet be a line end's: the record is then parsed again with more bytes.
        plain &= c == '\0' || (c == '\r' && at + 1 == size && !finished_);
    }
}

CsvRecordReader::Parse CsvRecordReader::parseRecord(CsvRecord& record)
{
    fields_.clear();
    ownedUsed_ = 0;
    const std::size_t size = buffer_.size();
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
        const std::size_t available = buffer_.size() - start_;
        if (available < kByteOrderMark.size() && !finished_ &&
            kByteOrderMark.starts_with(std::string_view(buffer_).substr(start_)))
            return false;
        if (std::string_view(buffer_).substr(start_).starts_with(kByteOrderMark)) start_ += kByteOrderMark.size();
        markChecked_ = true;
    }
    for (;;) {
        if (start_ == buffer_.size()) return false;
        switch (parseRecord(record)) {
        case Parse::NeedMore: return false;
        case Parse::Record: return true;
        case Parse::Blank: break;
        }
    }
}

}  // namespace brelko
