// CSV records as spreadsheets save them (quotes, doubled quotes, line breaks in fields, CR LF,
// a byte-order mark), each text read whole and cut into pieces at every byte: the same
// records and lines however the bytes arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/csv_records.hpp"

namespace brelko {
namespace {

// What the reader yielded for one record, copied into strings of its own, because drain reuses one
// CsvRecord for every call of next. The defaulted comparison lets whole lists be checked with one
// EXPECT_EQ, so a wrong line number or unclosed flag fails a case just as a wrong field does.
struct Read {
    std::vector<std::string> fields;
    std::size_t line;
    bool unclosed;
    bool operator==(const Read&) const = default;
};

// Takes records until next returns false, which before finish means only that more bytes are
// needed. Results are added to the end of out, so the records of successive pieces stay in order.
void drain(CsvRecordReader& reader, std::vector<Read>& out)
{
    CsvRecord record;
    while (reader.next(record))
        out.push_back({{record.fields.begin(), record.fields.end()}, record.line, record.unclosedQuote});
}

// The cuts are offsets into text, ascending and no greater than its size; a smaller one after a
// larger would make cut - from wrap around. With "a,b\n1,2\n" and the cut 3, the reader gets
// "a,b", then "\n1,2\n". No cuts means one append of the whole text.
std::vector<Read> readPieces(const std::string& text, const std::vector<std::size_t>& cuts)
{
    CsvRecordReader reader;
    std::vector<Read> out;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        reader.append(text.substr(from, cut - from));
        drain(reader, out);
        from = cut;
    }
    reader.append(text.substr(from));
    drain(reader, out);
    // A last record with no line end, such as "1,2" in "a,b\r\n1,2", is complete only once the
    // reader knows that no bytes follow, hence one more drain after this.
    reader.finish();
    drain(reader, out);
    return out;
}

// For failure messages: the brackets keep empty fields visible, so ",," reads "1: [] [] []".
std::string shown(const std::vector<Read>& records)
{
    std::string out;
    for (const Read& r : records) {
        out += std::to_string(r.line) + (r.unclosed ? " unclosed:" : ":");
        for (const std::string& f : r.fields) out += " [" + f + "]";
        out += "\n";
    }
    return out;
}

TEST(CsvRecords, SpreadsheetTextsInAnyPieces)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<Read> records;
    } cases[] = {
        {"plain with LF", "a,b\n1,2\n", {{{"a", "b"}, 1, false}, {{"1", "2"}, 2, false}}},
        {"CR LF and no last line end", "a,b\r\n1,2", {{{"a", "b"}, 1, false}, {{"1", "2"}, 2, false}}},
        {"byte-order mark", "\xEF\xBB\xBFid,E\r\n", {{{"id", "E"}, 1, false}}},
        {"mark alone is no record", "\xEF\xBB\xBF", {}},
        {"quoted comma and doubled quotes", "\"a,b\",\"say \"\"hi\"\"\",c\n", {{{"a,b", "say \"hi\"", "c"}, 1, false}}},
        {"line breaks inside quotes",
         "x,\"one\r\ntwo\nthree\"\ny,z\n",
         {{{"x", "one\r\ntwo\nthree"}, 1, false}, {{"y", "z"}, 4, false}}},
        {"empty fields", ",,\n\"\",x,\n", {{{"", "", ""}, 1, false}, {{"", "x", ""}, 2, false}}},
        {"blank lines are skipped, their lines counted", "a\n\n\r\nb\n", {{{"a"}, 1, false}, {{"b"}, 4, false}}},
        {"a quoted empty field is a record", "\"\"\n", {{{""}, 1, false}}},
        {"text after the closing quote is kept", "\"ab\"cd,e\n", {{{"abcd", "e"}, 1, false}}},
        {"a quote inside a plain field is kept", "a\"b,c\n", {{{"a\"b", "c"}, 1, false}}},
        {"CR alone inside a plain field", "a\rb,c\n", {{{"a\rb", "c"}, 1, false}}},
        {"unclosed quote at the end", "a,\"open\nrest", {{{"a", "open\nrest"}, 1, true}}},
        {"quote closed at the very end", "a,\"x\"", {{{"a", "x"}, 1, false}}},
        {"doubled quote at the very end", "\"x\"\"\"", {{{"x\""}, 1, false}}},
        // Plain lines are cut a word of eight bytes at a time, up to 64 bytes.
        {"commas across words, and after the line end in its word",
         "a,b,c,d,e,f,g,h,i\nj\n,,,\n",
         {{{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 1, false}, {{"j"}, 2, false}, {{"", "", "", ""}, 3, false}}},
        {"lines of 64 and 65 bytes",
         std::string(31, 'a') + "," + std::string(32, 'b') + "\n" + std::string(32, 'c') + "," + std::string(32, 'd') +
             "\r\n",
         {{{std::string(31, 'a'), std::string(32, 'b')}, 1, false},
          {{std::string(32, 'c'), std::string(32, 'd')}, 2, false}}},
        {"a quote, a CR and a byte above ASCII past the first word",
         "abcdefghi\"j,k\nabcdefghi\rj,k\r\nabcdefghi\xC3\xA9,k\n",
         {{{"abcdefghi\"j", "k"}, 1, false}, {{"abcdefghi\rj", "k"}, 2, false}, {{"abcdefghi\xC3\xA9", "k"}, 3, false}}},
    };
    for (const auto& c : cases) {
        const std::vector<Read> whole = readPieces(c.text, {});
        EXPECT_EQ(whole, c.records) << c.name << "\n" << shown(whole);
        std::vector<std::size_t> everyByte;
        // Cuts run from 1 to size - 1, so neither piece is empty. Among them are those that part
        // CR from LF, split the byte-order mark, or fall between two doubled quotes, where the
        // first could still be a closing one.
        for (std::size_t cut = 1; cut < c.text.size(); ++cut) {
            EXPECT_EQ(readPieces(c.text, {cut}), c.records) << c.name << ", cut at " << cut;
            everyByte.push_back(cut);
        }
        EXPECT_EQ(readPieces(c.text, everyByte), c.records) << c.name << ", byte by byte";
    }
}

// A record's text is its bytes without the line end; it is plain only when its fields, written
// back as they are, give that text again.
TEST(CsvRecords, TheTextOfARecordAndWhetherItIsPlain)
{
    // Plain is narrower than being unchanged when written back: a CR inside a field or a byte
    // above ASCII rules it out too. It is judged for each record alone, so "ab,c" stays plain
    // although quotes follow on the next line.
    const struct {
        std::string text;
        std::string recordText;
        bool plain;
    } cases[] = {
        {"a,b,c\n", "a,b,c", true},
        {"a,,c\r\n", "a,,c", true},
        {"a,b", "a,b", true},
        {"\"a\",b\n", "\"a\",b", false},
        {"a\rb,c\n", "a\rb,c", false},
        {"caf\xC3\xA9,b\n", "caf\xC3\xA9,b", false},
        {"\"x\ny\",z\r\n", "\"x\ny\",z", false},
        {"ab,c\ncaf\xC3\xA9\n", "ab,c", true},
        {"ab,c\r\n\"\"\n", "ab,c", true},
        {"abcdefgh,ij\xC3\xA9\n", "abcdefgh,ij\xC3\xA9", false},
        {"abcdefgh,\"j\"\n", "abcdefgh,\"j\"", false},
        {std::string(64, 'a') + "\n", std::string(64, 'a'), true},
        {std::string(65, 'a') + "\r\n", std::string(65, 'a'), true},
    };
    for (const auto& c : cases) {
        CsvRecordReader reader;
        reader.append(c.text);
        reader.finish();
        CsvRecord record;
        // Only the first record of each text is checked. Without one there is nothing to compare,
        // so the test stops here.
        ASSERT_TRUE(reader.next(record)) << c.text;
        EXPECT_EQ(record.text, c.recordText) << c.text;
        EXPECT_EQ(record.plain, c.plain) << c.text;
    }
}

}  // namespace
}  // namespace brelko
