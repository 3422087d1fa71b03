// The title of the real binary in a pseudo-terminal that plays four kinds of terminal: one
// without pixels (libvterm itself), one that answers as a sixel terminal, one that answers
// the kitty graphics query, and one that answers nothing. The picture the program sends is
// decoded again and compared with the frame; the texts stand in their cells; after the key
// the material screen follows with nothing of the title left.
#include <gtest/gtest.h>

#include <sixel.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/utf8.hpp"
#include "platform/picture/title_render.hpp"
#include "support/png_pixels.hpp"
#include "support/pty_terminal.hpp"
#include "title/title_frame.hpp"

namespace brelko {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::QueryAnswer;
using namespace std::chrono_literals;

// The scripted kitty terminal replies only when the program sends exactly these bytes, so a change
// to the program's query has to be made here too; otherwise no OK comes back and the kitty kind
// loses its pixels.
constexpr const char* kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr const char* kMaterialPrompt = "               Enter Material Name / Specification";

// The reference for the picture comparisons is built once, on first use, and shared by the tests.
// The text cells are cleared from it because the texts reach the screen as characters, not as part
// of the picture.
const GraphicsFrame& shownFrame()
{
    static const GraphicsFrame frame = [] {
        GraphicsFrame f = drawTitleFrame();
        clearTextCells(f);
        return f;
    }();
    return frame;
}

// Each answer pairs a query the program sends with the reply it gets. The default reply gives the
// cell height before the width, 20 and then 10, which is where the 800 pixels for 80 columns come
// from. Callers replace it to give a useless size or to mix typed keys into the reply.
PtyOptions sixelTerminal(std::string cellSizeAnswer = "\x1b[6;20;10t")
{
    PtyOptions options;
    // The 4 among the device attributes is what announces sixel; the kitty terminal's reply leaves
    // it out, so there pixels can only follow from the graphics answer.
    options.answers = {{"\x1b[16t", std::move(cellSizeAnswer)}, {"\x1b[c", "\x1b[?62;4;22c"}};
    return options;
}

PtyOptions kittyTerminal()
{
    PtyOptions options;
    options.answers = {{kKittyQuery, "\x1b_Gi=31;OK\x1b\\"}, {"\x1b[c", "\x1b[?62;c"}};
    return options;
}

// Scripts a reply to the device attributes query alone, so the cell size and kitty queries get no
// entry here.
PtyOptions answering(std::string deviceAttributes)
{
    PtyOptions options;
    options.answers = {{"\x1b[c", std::move(deviceAttributes)}};
    return options;
}

// The characters of cells column .. column + length - 1 of a row.
std::string cellsAt(const PtyTerminal& t, int row, int column, std::size_t length)
{
    // Decoding first makes one index one cell, which bytes would not do once a row holds quadrant
    // characters. The 80 blanks keep substr in range when the row is shorter than the column asked
    // for and fill up a text that ends in blanks. Columns count from 1: column 16 with length 3
    // takes indexes 15 to 17.
    const std::u32string cells = decodeUtf8(t.row(row)) + std::u32string(80, U' ');
    return encodeUtf8(cells.substr(static_cast<std::size_t>(column - 1), length));
}

bool holdsQuadrants(const std::string& text)
{
    const std::u32string cells = decodeUtf8(text);
    // The range is the whole Unicode block of block elements, so it takes in half blocks and the
    // shade U+2592 as well as the quadrants.
    for (char32_t c : cells)
        if (c >= 0x2580 && c <= 0x259F) return true;
    return false;
}

// Every escape string of one kind (ESC P for DCS, ESC _ for APC) the program sent, bodies only.
std::vector<std::string> escapeStrings(const std::string& output, char introducer)
{
    std::vector<std::string> strings;
    const std::string start{'\x1b', introducer};
    // Searching resumes just behind the introducer, so back-to-back strings are all found in the
    // order sent.
    for (std::size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 2)) {
        const std::size_t end = output.find("\x1b\\", at + 2);
        // A string whose terminator has not arrived yet is left out, so a caller that counts or
        // decodes images sees only complete ones.
        if (end == std::string::npos) break;
        strings.push_back(output.substr(at + 2, end - at - 2));
    }
    return strings;
}

void expectTitleTexts(const PtyTerminal& t, const std::string& name)
{
    // The length in bytes serves as the number of cells, which holds as long as the title texts
    // are ASCII.
    for (const TitleText& text : kTitleTexts)
        EXPECT_EQ(cellsAt(t, text.row, text.column, text.text.size()), text.text) << name << ", row " << text.row;
}

// After the title key: the material screen, nothing else on it, and the key not in the name.
// Called under ASSERT_NO_FATAL_FAILURE: the screen may not have come.
void expectMaterialScreenAfterTheKey(PtyTerminal& t, const std::string& name)
{
    ASSERT_TRUE(t.waitForRow(7, kMaterialPrompt)) << name << "\n" << t.screenText();
    // Gives late output time to arrive, so that leftovers of the title or an echoed key would be
    // on the screen before it is copied.
    t.pump(50ms);
    const std::vector<std::string> rows = t.screen();
    for (int r = 1; r <= 25; ++r) {
        if (r == 7) continue;
        EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], "") << name << ", row " << r;
    }
    // The name starts after 15 blanks, in column 16. Had the title key been taken as its first
    // character, the cursor would stand in column 17.
    EXPECT_EQ(t.cursor(), std::make_pair(9, 16)) << name;
    t.type("A36\r");
    // The next prompt shows that the name was accepted, so row 9 is final when it is read.
    ASSERT_TRUE(t.waitFor("Modulus of elasticity")) << name;
    EXPECT_EQ(t.row(9), "               A36") << name << ": the title key is not in the name";
}

struct TerminalKind {
    const char* name;
    PtyOptions options;
    bool quadrants;  // the picture in characters; otherwise in pixels, sent as an escape string
};

// The last two kinds must fall back to characters although their replies contain a 4: one reply is
// malformed, the other comes with a cell size of zero, which leaves nothing to scale the image by.
std::vector<TerminalKind> terminalKinds()
{
    return {
        {"libvterm, no pixels", {}, true},
        {"sixel terminal", sixelTerminal(), false},
        {"kitty terminal", kittyTerminal(), false},
        {"terminal that answers nothing", answering(""), true},
        {"terminal that answers garbage", answering("\x1b[?;4;x\x1b_G\x01junk"), true},
        {"sixel terminal without a cell size", sixelTerminal("\x1b[6;0;0t"), true},
    };
}

TEST(TitleInTerminal, TextsInTheirCellsThenTheMaterialScreen)
{
    for (const TerminalKind& kind : terminalKinds()) {
        PtyTerminal t({BRELKO42_BINARY}, kind.options);
        ASSERT_TRUE(t.waitFor("Written by Quennard, PE", 5s)) << kind.name;
        // The awaited text may arrive before the rest of the drawing, so the remaining output is
        // taken in before the screen is judged.
        t.pump(50ms);
        expectTitleTexts(t, kind.name);
        EXPECT_EQ(holdsQuadrants(t.screenText()), kind.quadrants) << kind.name;
        EXPECT_FALSE(t.cursorVisible()) << kind.name;
        t.type("x");
        ASSERT_NO_FATAL_FAILURE(expectMaterialScreenAfterTheKey(t, kind.name));
    }
}

// The picture comes from what the locale's codeset can show: quadrant characters in UTF-8,
// elsewhere blanks in one colour and the alternate character set's checkerboard (which the
// emulator shows as U+2592) where a cell has two. Either way every cell of it is there.
struct LocaleCase {
    const char* name;
    // An entry with a value sets a variable; a bare name stands for one that is unset, as in the
    // row for the unset locale.
    std::vector<std::string> env;
    bool utf8;
};

const LocaleCase kLocaleCases[] = {
    {"C.UTF-8", {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, true},
    {"the locale unset", {"LANG", "LC_ALL"}, false},
    {"C", {"LANG", "LC_ALL=C"}, false},
    {"POSIX", {"LANG=POSIX", "LC_ALL"}, false},
};

// The end column is exclusive: a text of 5 characters at column 30 covers columns 30 to 34.
bool inATitleText(int row, int column)
{
    for (const TitleText& text : kTitleTexts)
        if (row == text.row && column >= text.column && column < text.column + static_cast<int>(text.text.size()))
            return true;
    return false;
}

// Without UTF-8 only the character is predicted, not its colours. A cell with 0 or 4 blocks in the
// foreground has one colour and becomes a blank; with 1, 2 or 3 it has two and becomes the
// checkerboard.
char32_t expectedCell(const QuadrantCell& cell, bool utf8)
{
    if (utf8) return cell.glyph;
    const int blocks = blocksInForeground(cell);
    return blocks == 0 || blocks == 4 ? U' ' : U'\u2592';
}

TEST(TitleInTerminal, PictureInEveryLocaleThenTheMaterialScreen)
{
    const QuadrantPicture picture = renderQuadrants(shownFrame());
    for (const LocaleCase& locale : kLocaleCases) {
        PtyOptions options;
        options.env = locale.env;
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(t.waitFor("Written by Quennard, PE", 5s)) << locale.name;
        t.pump(50ms);
        expectTitleTexts(t, locale.name);
        // Differences are counted so that a broken picture gives one failure with the whole
        // screen, not one for each cell.
        std::size_t differing = 0;
        std::size_t pictureCells = 0;
        for (int r = 1; r <= kScreenRows; ++r) {
            const std::u32string cells = decodeUtf8(t.row(r)) + std::u32string(kScreenColumns, U' ');
            for (int c = 1; c <= kScreenColumns; ++c) {
                if (inATitleText(r, c)) continue;
                // The picture is stored row by row from index 0 while rows and columns count from
                // 1, so row 2, column 3 is index kScreenColumns + 2.
                const char32_t expected =
                    expectedCell(picture[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))], locale.utf8);
                if (cells[static_cast<std::size_t>(c - 1)] != expected) ++differing;
                if (expected != U' ') ++pictureCells;
            }
        }
        EXPECT_EQ(differing, 0u) << locale.name << "\n" << t.screenText();
        // A frame rendered as nothing but blanks would match an empty screen with no differences;
        // this lower bound rules that out.
        EXPECT_GT(pictureCells, 1000u) << locale.name << ": the picture is more than its texts";
        t.type("x");
        ASSERT_NO_FATAL_FAILURE(expectMaterialScreenAfterTheKey(t, locale.name));
    }
}

TEST(TitleInTerminal, KeysTypedAmongTheAnswersAreKeptInOrder)
{
    // "a" ends the title, "b" is the first character of the name.
    PtyTerminal t({BRELKO42_BINARY}, sixelTerminal("\x1b[6;20;10tab"));
    // The test has typed nothing yet: only the "a" that came in behind the cell size reply can
    // have ended the title.
    ASSERT_TRUE(t.waitForRow(7, kMaterialPrompt)) << t.screenText();
    t.type("A36\r");
    ASSERT_TRUE(t.waitFor("Modulus of elasticity"));
    EXPECT_EQ(t.row(9), "               bA36");
}

TEST(TitleInTerminal, KeyTypedBeforeTheTitleIsDrawnEndsIt)
{
    PtyTerminal t({BRELKO42_BINARY});
    // Sent straight after the start, without waiting for any output. The name read later must lack
    // the q, which shows that the title used the key up.
    t.type("q");
    ASSERT_TRUE(t.waitForRow(7, kMaterialPrompt)) << t.screenText();
    t.type("A36\r");
    ASSERT_TRUE(t.waitFor("Modulus of elasticity"));
    EXPECT_EQ(t.row(9), "               A36");
}

TEST(TitleInTerminal, ResizeWhileShownRedrawsIt)
{
    for (const TerminalKind& kind : terminalKinds()) {
        PtyTerminal t({BRELKO42_BINARY}, kind.options);
        ASSERT_TRUE(t.waitFor("Written by Quennard, PE", 5s)) << kind.name;
        t.pump(50ms);
        // Marks where the output stood before the resize, so that the first picture cannot pass
        // for the redrawn one.
        const std::size_t before = t.bytesReceived();
        t.resize(30, 100);
        t.pump(100ms);
        expectTitleTexts(t, kind.name);
        EXPECT_EQ(holdsQuadrants(t.screenText()), kind.quadrants) << kind.name;
        const std::string redrawn = t.rawOutput().substr(before);
        if (!kind.quadrants) {
            const bool picture = redrawn.find("\x1bP") != std::string::npos ||
                                 redrawn.find("\x1b_Ga=T") != std::string::npos;
            EXPECT_TRUE(picture) << kind.name << ": the picture is sent again";
        }
        t.type("x");
        ASSERT_NO_FATAL_FAILURE(expectMaterialScreenAfterTheKey(t, kind.name));
    }
}

struct DecodedSixel {
    // One byte per pixel, row by row, holding a colour number and not a colour; the palette is not
    // kept.
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

DecodedSixel decodeSixel(const std::string& dcsBody)
{
    // Puts back the introducer and terminator that escapeStrings cut off, since the decoder gets a
    // complete sixel string.
    std::string sixel = "\x1bP" + dcsBody + "\x1b\\";
    std::vector<unsigned char> bytes(sixel.begin(), sixel.end());
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int colours = 0;
    DecodedSixel out;
    const SIXELSTATUS status = sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels, &out.width,
                                                &out.height, &palette, &colours, nullptr);
    // Both buffers get their owners before the status is looked at, so they are freed on failure
    // too; a null pointer is never passed to free.
    const std::unique_ptr<unsigned char, decltype(&std::free)> pixelsOwner(pixels, &std::free);
    const std::unique_ptr<unsigned char, decltype(&std::free)> paletteOwner(palette, &std::free);
    EXPECT_FALSE(SIXEL_FAILED(status));
    if (!SIXEL_FAILED(status)) out.pixels.assign(pixels, pixels + static_cast<std::ptrdiff_t>(out.width) * out.height);
    return out;
}

// The image covers the 80 x 25 cells, or as many rows as the window has but its last: a
// terminal may cut off (xterm) or scroll an image that reaches the last row. The cell size
// is the one the terminal gave (10 x 20); a window that grows gets the image for its height.
struct SixelWindowCase {
    const char* name;
    int rows;
    int grownTo;  // 0: not resized
    int imageRows;
};

// The expected height is the smaller of 25 and the window's rows less one: 24 rows give 23, 26
// give 25, and 30 still give 25. The grown window starts with 24 and must be sent a new image of
// 25.
const SixelWindowCase kSixelWindows[] = {
    {"80 x 25", 25, 0, 24},
    {"80 x 24", 24, 0, 23},
    {"80 x 26", 26, 0, 25},
    {"100 x 30", 30, 0, 25},
    {"80 x 25 grown to 30 rows", 25, 30, 25},
};

DecodedSixel lastSixel(const PtyTerminal& t, std::size_t from)
{
    const std::vector<std::string> images = escapeStrings(t.rawOutput().substr(from), 'P');
    EXPECT_FALSE(images.empty());
    // ASSERT cannot be used in a function that returns a value, so a missing image becomes an
    // empty one; its width of 0 then stops the caller before any pixel is read.
    return images.empty() ? DecodedSixel{} : decodeSixel(images.back());
}

TEST(TitleInTerminal, SixelStreamIsTheFrameScaledToTheCellArea)
{
    for (const SixelWindowCase& c : kSixelWindows) {
        PtyOptions options = sixelTerminal();
        options.rows = c.rows;
        // The 30-row window is also wider, yet the image must stay 800 pixels wide: it covers 80
        // columns, not the window.
        options.cols = c.rows == 30 ? 100 : 80;
        PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(t.waitFor("Written by Quennard, PE", 5s)) << c.name;
        t.pump(50ms);
        // Exactly one image before any resize means the screen was not drawn twice, and that the
        // whole output can be searched when the window keeps its size.
        ASSERT_EQ(escapeStrings(t.rawOutput(), 'P').size(), 1u) << c.name;
        std::size_t from = 0;
        int windowRows = c.rows;
        if (c.grownTo != 0) {
            from = t.bytesReceived();
            t.resize(c.grownTo, 80);
            t.pump(100ms);
            windowRows = c.grownTo;
        }
        const DecodedSixel decoded = lastSixel(t, from);
        ASSERT_EQ(decoded.width, 800) << c.name;
        ASSERT_EQ(decoded.height, c.imageRows * 20) << c.name;
        EXPECT_LE(decoded.height, (windowRows - 1) * 20) << c.name << ": the last row is not reached";
        // The size was asserted first, so both buffers can be walked with one index. At 24 rows
        // the frame is scaled to 800 x 480.
        const std::vector<std::uint8_t> expected = scaleFrame(shownFrame(), 800, decoded.height);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (decoded.pixels[i] != expected[i]) ++wrong;
        EXPECT_EQ(wrong, 0u) << c.name << ": pixels whose colour number differs";
        expectTitleTexts(t, c.name);

        const std::size_t image = t.rawOutput().find("\x1bP");
        const std::string topLeft = "\x1b[?80h\x1b[1;1H";
        // Searching backwards from the image finds the last such sequence before it; the equality
        // demands that it ends exactly where the image begins, with nothing sent in between.
        EXPECT_EQ(t.rawOutput().rfind(topLeft, image), image - topLeft.size())
            << c.name << ": drawn at the top left, no scrolling";
        // Only output after this point counts, so an earlier clearing of the screen cannot satisfy
        // the check below.
        const std::size_t afterImage = t.rawOutput().size();
        t.type("x");
        ASSERT_TRUE(t.waitForRow(7, kMaterialPrompt)) << c.name;
        EXPECT_NE(t.rawOutput().find("\x1b[2J", afterImage), std::string::npos)
            << c.name << ": the screen is cleared of the pixels";
    }
}

// Collects 6 bits per character and emits a byte whenever 8 are there. For "QUI=" the values 16
// and 20 give 12 bits, so 65 comes out and 4 bits stay; 8 makes them 10, so 66 comes out. The last
// 2 bits are dropped, giving "AB".
std::string base64Decoded(const std::string& text)
{
    std::string out;
    unsigned group = 0;
    int bits = 0;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        // Padding and anything else outside the alphabet is skipped.
        if (value < 0) continue;
        group = (group << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((group >> bits) & 0xFF));
        }
    }
    return out;
}

TEST(TitleInTerminal, KittyPayloadIsTheFrameAsPng)
{
    PtyTerminal t({BRELKO42_BINARY}, kittyTerminal());
    ASSERT_TRUE(t.waitFor("Written by Quennard, PE", 5s));
    t.pump(50ms);
    std::string payload;
    bool placed = false;
    // Strings before the placing one, such as the support query, are passed over. From a=T on, the
    // payload pieces are joined in order until m=0 marks the last one, and only the joined text is
    // decoded.
    for (const std::string& body : escapeStrings(t.rawOutput(), '_')) {
        const std::size_t semicolon = body.find(';');
        const std::string keys = body.substr(0, semicolon);
        if (keys.find("a=T") != std::string::npos) {
            placed = true;
            // The size is given in cells and the terminal does the scaling, which is why the PNG
            // is expected at the frame's own 640 x 350 and not in a scaled size as with sixel.
            EXPECT_NE(keys.find("c=80,r=25"), std::string::npos) << keys;
        }
        if (placed && semicolon != std::string::npos) payload += body.substr(semicolon + 1);
        if (placed && keys.find("m=0") != std::string::npos) break;
    }
    ASSERT_TRUE(placed);
    const testing::RgbPicture picture = testing::decodePng(base64Decoded(payload));
    ASSERT_EQ(picture.error, "");
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 350);
    EXPECT_EQ(testing::pixelsDifferingFrom(picture, shownFrame()), 0u) << "pixels whose colour differs";

    const std::size_t afterImage = t.rawOutput().size();
    t.type("x");
    ASSERT_TRUE(t.waitForRow(7, kMaterialPrompt));
    // The erase sequence comes from the program's own function, so this checks that it is sent
    // after the key, not how it is spelled.
    EXPECT_NE(t.rawOutput().find(kittyErase(), afterImage), std::string::npos) << "the image is erased";
}

}  // namespace
}  // namespace brelko
