// Line filling, print zones, column tabs and runs of blanks, for the screen and the printer
// alike: both are reached through the current column, one character and the new line.
#include "console/output_statement.hpp"

#include <algorithm>

#include "console/utf8.hpp"
#include "engine/run_error.hpp"

namespace brelko {

namespace {

constexpr int kWidth = 80;
// Zones begin at the 0-based columns 0, 14, 28, 42 and 56.
constexpr int kZoneWidth = 14;

int currentColumn(const Console& console)
{
    return console.statement.toPrinter ? console.printer.currentColumn() : console.screen.currentColumn();
}

void putCharacter(Console& console, char32_t c)
{
    if (console.statement.toPrinter)
        console.printer.putCharacter(c);
    else
        console.screen.putCharacter(c);
}

void newLine(Console& console)
{
    if (console.statement.toPrinter)
        console.printer.newLine();
    else
        console.screen.newLine();
}

void putCharacters(Console& console, std::u32string_view text)
{
    for (char32_t c : text) putCharacter(console, c);
}

bool isAscii(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

// UTF-8 text as characters; ASCII, nearly all the program writes, without a decoded copy.
void putText(Console& console, std::string_view text)
{
    if (isAscii(text)) {
        // The cast cannot sign-extend, because isAscii has shown that the top bit of each byte is
        // clear.
        for (const char c : text) putCharacter(console, static_cast<char32_t>(c));
        return;
    }
    putCharacters(console, decodeUtf8(text));
}

void putBlanks(Console& console, int count)
{
    for (int i = 0; i < count; ++i) putCharacter(console, U' ');
}

void writeSeparator(Console& console, Separator separator)
{
    switch (separator) {
    case Separator::NewLine:
        // The new line must come first: endStatement resets the target, and a printer statement
        // would otherwise end its line on the screen.
        newLine(console);
        endStatement(console);
        break;
    case Separator::None: break;
    case Separator::Zone: {
        const int column = currentColumn(console);
        const int blanks = kZoneWidth - column % kZoneWidth;
        // A zone is entered only if all 14 of its columns fit. From column 50, 6 blanks lead to 56
        // since 30 >= 20; from 56, 24 < 28 and a new line starts.
        if (kWidth - column >= blanks + kZoneWidth)
            putBlanks(console, blanks);
        else
            newLine(console);
        break;
    }
    }
}

// Needs a mask in use; the callers test for it. Formatting finishes before the first character
// goes out, so a mask error writes nothing of the item. The cursor moves on with each item: with
// "## ##", 5 gives " 5 " and a following 7 gives " 7".
void writeThroughPicture(Console& console, const PictureItem& item, Separator separator)
{
    StatementState& statement = console.statement;
    putText(console, formatPicture(*statement.picture, statement.pictureCursor, item));
    writeSeparator(console, separator);
}

}  // namespace

void usePrinter(Console& console) { console.statement.toPrinter = true; }

// Each distinct mask is parsed once and kept in console.pictures. The statement holds a pointer to
// that entry, which must stay in place until the statement ends. A mask without a field is
// accepted here and fails when the first item is written.
void usePicture(Console& console, std::string_view mask)
{
    auto known = console.pictures.find(mask);
    if (known == console.pictures.end()) known = console.pictures.emplace(std::string(mask), parsePicture(mask)).first;
    console.statement.picture = &known->second;
    console.statement.pictureCursor = PictureCursor{};
}

void writeText(Console& console, std::string_view text, Separator separator)
{
    if (console.statement.picture) {
        writeThroughPicture(console, PictureItem{text}, separator);
        return;
    }
    // The fit is judged in characters, so text beyond ASCII is decoded to be counted.
    const std::size_t length = isAscii(text) ? text.size() : decodeUtf8(text).size();
    const int column = currentColumn(console);
    // At column 70 a text of 10 characters stays and one of 11 moves to a new line. At column 0
    // even an overlong text starts where it is, as a new line would gain no room.
    if (static_cast<int>(length) > kWidth - column && column != 0) newLine(console);
    putText(console, text);
    writeSeparator(console, separator);
}

// Numbers can be written only through a mask. The overloads take float and std::int16_t; an int or
// double argument is ambiguous and needs a cast.
void writeNumber(Console& console, float value, Separator separator)
{
    if (!console.statement.picture) throw FatalError{RunError::IllegalFunctionCall, FailurePlace::PictureFormat};
    writeThroughPicture(console, PictureItem{value}, separator);
}

void writeNumber(Console& console, std::int16_t value, Separator separator)
{
    if (!console.statement.picture) throw FatalError{RunError::IllegalFunctionCall, FailurePlace::PictureFormat};
    writeThroughPicture(console, PictureItem{value}, separator);
}

void tabTo(Console& console, int column)
{
    int target = column - 1;
    if (target < 0) target = 0;
    // Columns past the width wrap round: 81 becomes target 0, like column 1.
    target %= kWidth;
    if (target < currentColumn(console)) newLine(console);
    // The column is read again because newLine may have changed it.
    putBlanks(console, target - currentColumn(console));
}

void writeSpaces(Console& console, int count)
{
    if (count < 0) count = 0;
    // Whole lines are dropped from the count: 85 writes 5 blanks and 80 writes none.
    putBlanks(console, count % kWidth);
}

void endStatement(Console& console) { console.statement = StatementState{}; }

// Positions are 1-based and concern the screen even in a printer statement. A position out of
// range throws before the cursor moves.
void moveCursor(Console& console, int row, int column)
{
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
        throw FatalError{RunError::IllegalFunctionCall, FailurePlace::MoveCursor};
    console.screen.moveTo(row, column);
}

void clearScreen(Console& console) { console.screen.clear(); }

// Bypasses the statement's target and mask and leaves both as they were.
void writeOnScreen(Console& console, std::string_view text)
{
    for (char32_t c : decodeUtf8(text)) console.screen.putCharacter(c);
}

}  // namespace brelko
