// Records of CSV as RFC 4180 writes them and spreadsheets save them, read from bytes that
// arrive in pieces of any size: fields separated by commas, a field in double quotes may hold
// commas, line breaks and doubled quotes, records end with LF or CR LF, and a byte-order mark
// may open the text. Only the record being read is kept, so memory does not grow with the text.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelko {

struct CsvRecord {
    std::span<const std::string_view> fields;
    std::string_view text;  // the record's bytes without its line end
    // ASCII without quotes or CR: the fields are the text cut at its commas, and written
    // back as they are they give the text again. They lie in the reader's buffer, which
    // keeps at least eight bytes readable from the start of each.
    bool plain = false;
    // Plain, of at most 64 bytes and without control characters: every field is text that
    // a prompt would take as typed.
    bool printable = false;
    std::size_t line = 0;        // the line the record starts on, counted from 1
    bool unclosedQuote = false;  // the text ended inside a quoted field
};

class CsvRecordReader {
public:
    void append(std::string_view bytes);
    // No more bytes come: a last record without a line end is then complete.
    void finish();
    // The next complete record; false when more bytes are needed or none are left. Empty
    // lines are no records. The fields stay valid until the next call of any member.
    bool next(CsvRecord& record);

private:
    enum class Parse { Record, Blank, NeedMore };
    Parse parseRecord(CsvRecord& record);
    std::size_t quotedField(std::size_t at, bool& needMore, bool& unclosed);
    std::size_t unquotedFieldEnd(std::size_t at, bool& plain) const;
    std::string& ownedText();

    bool plainLine(CsvRecord& record);
    std::size_t contentEnd() const;

    static constexpr std::size_t kPlainLineLength = 64;
    // The bytes not yet taken, then kPadding NULs, so that a word may be read past the end.
    static constexpr std::size_t kPadding = 8;
    std::string buffer_ = std::string(kPadding, '\0');
    std::size_t start_ = 0;  // where the next record begins in buffer_
    std::size_t line_ = 1;
    bool markChecked_ = false;
    bool finished_ = false;
    std::vector<std::string_view> fields_;
    // Quoted fields with doubled quotes or text after the closing quote, rewritten; a deque,
    // so that a field added never moves the ones before it.
    std::deque<std::string> owned_;
    std::size_t ownedUsed_ = 0;
};

}  // namespace brelko
