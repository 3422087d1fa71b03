// How the title is shown: the choice of sixel, kitty or quadrants from replayed terminal
// answers, and each encoding read back again (sixel through libsixel's decoder, kitty
// through base64 and libpng) against the frame it came from.
#include <gtest/gtest.h>

#include <sixel.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/screen_model.hpp"
#include "platform/picture/graphics_detection.hpp"
#include "platform/picture/title_overlay.hpp"
#include "platform/picture/title_render.hpp"
#include "support/png_pixels.hpp"
#include "title/title_frame.hpp"

namespace brelko {
namespace {

// Draws the title on the first call and hands the same frame to later calls, so the tests share
// one const picture. A test that needs other pixels makes a frame of its own.
const GraphicsFrame& titleFrame()
{
    static const GraphicsFrame frame = drawTitleFrame();
    return frame;
}

// One replayed terminal: its name for itself, the bytes it answered, and the window size in pixels
// that the system reports. Where expected names only a mode, the cell sizes keep the defaults of
// TerminalGraphics and are still compared, so the kitty row expects no size although its replies
// carry one of 36 by 18.
struct DetectionCase {
    const char* name;
    const char* term;
    std::string replies;
    // Zero stands for a window whose size in pixels is not known.
    int wsXpixel, wsYpixel;
    TerminalGraphics expected;
};

// Attribute 4 after the device class 63 is what announces sixel. The second string has no 4, so
// rows built on it must never end in sixel.
const std::string kXtermVt340 = "\x1b[?63;1;2;4;6;9;15;22c";
const std::string kXtermVt420 = "\x1b[?1;2c";

TEST(GraphicsDetection, TableOfAnswers)
{
    // A window in pixels is divided by the 80 columns and 25 rows the loop passes: 800 by 500
    // gives cells of 10 by 20. The CSI 6 answer has the height first, so "6;17;9t" is 9 wide and
    // 17 high, and it counts only when the window gives nothing: 960 by 500 yields 12 by 20 in
    // spite of it. A window of 40 by 20 would give cells of no width (40 / 80 = 0) and falls back
    // to quadrants. Cells of 256 pixels are accepted, of 257 refused, in either direction.
    const DetectionCase cases[] = {
        {"xterm as vt340, window in pixels", "xterm", kXtermVt340, 800, 500, {GraphicsMode::Sixel, 10, 20}},
        {"xterm as vt340, cell from CSI 16 t",
         "xterm",
         "\x1b[6;17;9t" + kXtermVt340,
         0,
         0,
         {GraphicsMode::Sixel, 9, 17}},
        {"window pixels before the answer",
         "xterm",
         "\x1b[6;17;9t" + kXtermVt340,
         960,
         500,
         {GraphicsMode::Sixel, 12, 20}},
        {"xterm as vt340, no cell size", "xterm", kXtermVt340, 0, 0, {GraphicsMode::Quadrants}},
        {"xterm without sixel", "xterm-256color", "\x1b[6;20;10t" + kXtermVt420, 800, 500, {GraphicsMode::Quadrants}},
        {"tmux", "tmux-256color", "\x1b[6;32;16t\x1b[?1;2c", 0, 0, {GraphicsMode::Quadrants}},
        {"tmux built with images", "tmux-256color", "\x1b[6;20;10t\x1b[?1;2;4c", 800, 500, {GraphicsMode::Quadrants}},
        {"screen", "screen", "\x1b[?1;2c", 0, 0, {GraphicsMode::Quadrants}},
        {"kitty", "xterm-kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;36;18t\x1b[?62;c", 1440, 900, {GraphicsMode::Kitty}},
        {"kitty query refused",
         "xterm-kitty",
         "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c",
         0,
         0,
         {GraphicsMode::Quadrants}},
        {"OK for another image", "xterm", "\x1b_Gi=7;OK\x1b\\\x1b[?62;c", 0, 0, {GraphicsMode::Quadrants}},
        {"sixel and kitty both",
         "xterm-256color",
         "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?65;4;6;18;22c",
         0,
         0,
         {GraphicsMode::Sixel, 10, 20}},
        {"kitty, sixel without a cell size", "xterm", "\x1b_Gi=31;OK\x1b\\\x1b[?65;4c", 0, 0, {GraphicsMode::Kitty}},
        {"Linux console", "linux", "\x1b[?6c", 0, 0, {GraphicsMode::Quadrants}},
        {"no answer", "xterm", "", 0, 0, {GraphicsMode::Quadrants}},
        {"device class 4 is not attribute 4", "xterm", "\x1b[6;20;10t\x1b[?4;6c", 0, 0, {GraphicsMode::Quadrants}},
        {"keys typed among the answers",
         "xterm",
         "ab\x1b[6;20;10tq\r" + kXtermVt340 + "z",
         0,
         0,
         {GraphicsMode::Sixel, 10, 20}},
        {"device attributes cut short", "xterm", "\x1b[6;20;10t\x1b[?63;1;2;4", 0, 0, {GraphicsMode::Quadrants}},
        {"cell size cut short", "xterm", "\x1b[6;20" + kXtermVt340, 0, 0, {GraphicsMode::Quadrants}},
        {"kitty answer cut short", "xterm", "\x1b_Gi=31;OK", 0, 0, {GraphicsMode::Quadrants}},
        {"broken kitty answer before the others",
         "xterm",
         "\x1b_Gi=31;OK\x1b[6;20;10t" + kXtermVt340,
         0,
         0,
         {GraphicsMode::Sixel, 10, 20}},
        {"cell size of zero", "xterm", "\x1b[6;0;0t" + kXtermVt340, 0, 0, {GraphicsMode::Quadrants}},
        {"absurd cell size", "xterm", "\x1b[6;99999999999;10t" + kXtermVt340, 0, 0, {GraphicsMode::Quadrants}},
        {"a cell one pixel taller than the largest",
         "xterm",
         "\x1b[6;257;10t" + kXtermVt340,
         0,
         0,
         {GraphicsMode::Quadrants}},
        {"a cell one pixel wider than the largest",
         "xterm",
         "\x1b[6;20;257t" + kXtermVt340,
         0,
         0,
         {GraphicsMode::Quadrants}},
        {"the largest cell", "xterm", "\x1b[6;256;256t" + kXtermVt340, 0, 0, {GraphicsMode::Sixel, 256, 256}},
        {"window smaller than its cells", "xterm", kXtermVt340, 40, 20, {GraphicsMode::Quadrants}},
        {"garbage",
         "xterm",
         "\x01\xff\x1b\x1b[\x1b[?;;c junk \x1b_G\x1b\\\x1b[6;;t\x1b",
         0,
         0,
         {GraphicsMode::Quadrants}},
    };
    // The expectations carry the row's name and do not stop the loop, so one run shows every row
    // that fails.
    for (const DetectionCase& c : cases) {
        const TerminalGraphics found = detectGraphics(c.term, c.replies, c.wsXpixel, c.wsYpixel, 80, 25);
        EXPECT_EQ(found.mode, c.expected.mode) << c.name;
        EXPECT_EQ(found.cellWidth, c.expected.cellWidth) << c.name;
        EXPECT_EQ(found.cellHeight, c.expected.cellHeight) << c.name;
    }
}

// The answer to the device attributes ends the wait, so it must be asked for last.
TEST(GraphicsDetection, QueryAsksDeviceAttributesLast)
{
    // A search backwards that starts at position 0 can match only there, so this checks that the
    // query begins with the kitty request. Its image number 31 is the one the answers in the table
    // must repeat: an OK for image 7 is not taken as support.
    const std::string query = graphicsQuery();
    EXPECT_EQ(query.rfind("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\", 0), 0U);
    EXPECT_NE(query.find("\x1b[16t"), std::string::npos);
    EXPECT_NE(query.find("\x1b[>0q"), std::string::npos);
    EXPECT_TRUE(query.ends_with("\x1b[c"));
}

// Either sign is enough: the variable marks a multiplexer even when TERM is xterm-256color, and a
// TERM of tmux or screen does so without the variable. An empty TERM alone does not.
TEST(GraphicsDetection, MultiplexersAreKnownByTermOrTheirVariable)
{
    const struct {
        const char* term;
        bool variable;
        bool multiplexed;
    } cases[] = {
        {"tmux-256color", false, true},         {"tmux", false, true},          {"screen", false, true},
        {"screen.xterm-256color", false, true}, {"xterm-256color", true, true}, {"xterm-256color", false, false},
        {"xterm-kitty", false, false},          {"linux", false, false},        {"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(behindMultiplexer(c.term, c.variable), c.multiplexed) << c.term << " variable " << c.variable;
}

// A query goes only where it cannot be printed: rxvt shows the kitty query as text.
TEST(GraphicsDetection, QueriesOnlyWhereTheyCannotBePrinted)
{
    // Each row sets only the fields that matter to it and the others keep their defaults. A sign
    // against asking outweighs a name that would allow it: xterm-256color gets no query once
    // colorTerm names rxvt or the multiplexer flag is set. Names match as whole words up to a
    // separator, so "linux-16color" and "linux.vga" are the console but "linuxish" is not.
    const struct {
        const char* name;
        TerminalEnvironment environment;
        QueryPlan expected;
    } cases[] = {
        {"xterm", {.term = "xterm"}, QueryPlan::Graphics},
        {"xterm-256color", {.term = "xterm-256color"}, QueryPlan::Graphics},
        {"kitty", {.term = "xterm-kitty"}, QueryPlan::Graphics},
        {"st", {.term = "st-256color"}, QueryPlan::Graphics},
        {"mlterm", {.term = "mlterm"}, QueryPlan::Graphics},
        {"foot", {.term = "foot"}, QueryPlan::Graphics},
        {"rxvt-unicode", {.term = "rxvt-unicode-256color"}, QueryPlan::None},
        {"rxvt under xterm's name", {.term = "xterm-256color", .colorTerm = "rxvt-xpm"}, QueryPlan::None},
        {"Linux console", {.term = "linux"}, QueryPlan::None},
        {"Linux console, 16 colours", {.term = "linux-16color"}, QueryPlan::None},
        {"Linux console, a variant", {.term = "linux.vga"}, QueryPlan::None},
        {"a name that only begins as the console's", {.term = "linuxish"}, QueryPlan::DeviceFirst},
        {"tmux", {.term = "tmux-256color"}, QueryPlan::None},
        {"screen", {.term = "screen"}, QueryPlan::None},
        {"screen under xterm's name", {.term = "xterm-256color", .multiplexer = true}, QueryPlan::None},
        {"kitty under another name", {.term = "vt220", .kittyWindow = true}, QueryPlan::Graphics},
        {"VTE under another name", {.term = "vt220", .vte = true}, QueryPlan::Graphics},
        {"WezTerm under another name", {.term = "vt100", .wezterm = true}, QueryPlan::Graphics},
        {"stterm is not st", {.term = "sterm"}, QueryPlan::DeviceFirst},
        {"vt100", {.term = "vt100"}, QueryPlan::DeviceFirst},
        {"unknown", {.term = "ansi"}, QueryPlan::DeviceFirst},
    };
    for (const auto& c : cases) EXPECT_EQ(queryPlan(c.environment), c.expected) << c.name;
    // The short query is the same request that ends the full one, so the same answer ends the wait
    // for both.
    EXPECT_EQ(deviceAttributesQuery(), "\x1b[c");
}

// The sixel picture goes to the top left with the cursor saved, then the screen's texts are
// written over it in bright white on black, each run of characters at its own cell.
TEST(TitleOverlay, TextsOverTheSixelPictureInBrightWhiteOnBlack)
{
    // Rows and columns of the model count from 1, like the cursor positions expected below.
    ScreenModel model;
    // The first element fixes the tuple type for the list, which lets the second be written as
    // plain braces. The second text fills columns 79 and 80, the last two cells of the screen.
    for (const auto& [row, column, text] : {std::tuple{10, 31, std::u32string_view(U"AB C")}, {25, 79, U"\u00e9z"}})
        for (std::size_t i = 0; i < text.size(); ++i) model.setCell(row, column + static_cast<int>(i), text[i]);
    // The blank in "AB C" is not written, so the picture stays visible there and C gets a cursor
    // position of its own, 31 + 3 = 34. Escape and "7" are separate literals because a hex escape
    // takes in every hex digit that follows: "\x1b7" would be read as one number.
    EXPECT_EQ(sixelOverCells("SIXEL", model),
              "\x1b"
              "7"
              "\x1b[?80h"
              "\x1b[1;1H"
              "SIXEL"
              "\x1b[?80l"
              "\x1b[0;97;40m"
              "\x1b[10;31HAB"
              "\x1b[10;34HC"
              "\x1b[25;79H\xc3\xa9z"
              "\x1b"
              "8");
    // No texts are written over the kitty picture, since its placement has z=-1, which puts it
    // beneath the text of the cells.
    EXPECT_EQ(kittyUnderCells("KITTY"),
              "\x1b"
              "7"
              "\x1b[1;1H"
              "KITTY"
              "\x1b"
              "8");
}

// The first number of the device attributes decides: 62 to 65 are accepted, 1, 6 and 66 are not.
// The answer must be complete, so 64 without the final "c" counts as no answer, while typed keys
// and other answers before it are passed over.
TEST(GraphicsDetection, DeviceClassTellsWhetherUnknownStringsAreIgnored)
{
    const struct {
        const char* replies;
        bool ignores;
    } cases[] = {
        {"\x1b[?62;c", true},
        {"\x1b[?63;1;2;4;6c", true},
        {"\x1b[?65;1;9c", true},
        {"\x1b[?1;2c", false},
        {"\x1b[?6c", false},
        {"\x1b[?64", false},
        {"", false},
        {"a\x1b[6;20;10t\x1b[?64;1c", true},
        {"\x1b[?66;1c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ignoresUnknownStrings(c.replies), c.ignores) << c.replies;
}

// The version is the text between "\x1bP>|" and the closing "\x1b\\". Without the closing part, or
// in a device string that begins otherwise, it stays empty rather than holding a piece of the
// answer.
TEST(GraphicsDetection, VersionAnswerIsKept)
{
    const struct {
        const char* name;
        std::string replies;
        const char* version;
    } cases[] = {
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c", "kitty(0.26.5)"},
        {"xterm", "\x1b[6;20;10t\x1bP>|XTerm(379)\x1b\\" + kXtermVt340, "XTerm(379)"},
        {"no answer", "\x1b[?1;2c", ""},
        {"cut short", "\x1bP>|foot(1.13", ""},
        {"another string", "\x1bP1$r0m\x1b\\\x1b[?62c", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectGraphics("xterm", c.replies, 0, 0, 80, 25).version, c.version) << c.name;
}

// A decoded picture as colour numbers, one byte a pixel, row by row. After a failed decoding it
// stays empty with a size of 0 by 0, so the tests that assert the size stop before they look at
// pixels.
struct Decoded {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> palette;  // RGB triples
    int width = 0, height = 0;
};

// Decodes through libsixel, so that the encoder is checked by a reader that shares no code with
// it.
Decoded decodeSixel(const std::string& sixel)
{
    // The decoder takes a pointer to bytes it could change, hence the copy of the const string.
    std::vector<unsigned char> bytes(sixel.begin(), sixel.end());
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    Decoded out;
    int colours = 0;
    const SIXELSTATUS status = sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels, &out.width,
                                                &out.height, &palette, &colours, nullptr);
    // With no allocator passed, libsixel allocates both buffers with malloc and leaves them to the
    // caller. They get their owners before the status is looked at, so both ways out of the
    // function free them; a null pointer is left alone.
    const std::unique_ptr<unsigned char, decltype(&std::free)> pixelsOwner(pixels, &std::free);
    const std::unique_ptr<unsigned char, decltype(&std::free)> paletteOwner(palette, &std::free);
    // ASSERT_FALSE returns without a value and would not compile in a function that returns one,
    // so the failure is recorded here and the return follows by hand.
    EXPECT_FALSE(SIXEL_FAILED(status));
    if (SIXEL_FAILED(status)) return out;
    out.pixels.assign(pixels, pixels + static_cast<std::ptrdiff_t>(out.width) * out.height);
    out.palette.assign(palette, palette + colours * 3);
    return out;
}

// A cell size in pixels and the number of cell rows, which together give the image size: 10 by 20
// over 24 rows is 800 by 480.
struct CellCase {
    int width, height;
    int rows;  // of cells the image covers
};

TEST(SixelEncoding, DecodesToTheScaledFrame)
{
    // Sixel data comes in bands of six pixel rows, and most of these heights are no multiple of
    // six: 25 rows of 14 make 350 = 58 * 6 + 2. The decoded height must still be exactly 350, not
    // rounded up to a whole band. The last case is a single row of cells, 20 = 3 * 6 + 2.
    const CellCase cases[] = {{10, 20, 25}, {8, 14, 25},  {9, 17, 25}, {7, 15, 25},
                              {12, 25, 25}, {10, 20, 24}, {6, 13, 23}, {10, 20, 1}};
    for (const CellCase& c : cases) {
        const std::string sixel = encodeSixel(titleFrame(), c.width, c.height, c.rows).value();
        const std::string name =
            std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(c.rows) + " rows";
        EXPECT_TRUE(sixel.starts_with("\x1bP")) << name;
        EXPECT_TRUE(sixel.ends_with("\x1b\\")) << name;
        const Decoded decoded = decodeSixel(sixel);
        // The size is asserted first because the expected frame below is scaled to the decoded
        // size; a wrong size would otherwise be compared with a frame just as wrong.
        ASSERT_EQ(decoded.width, 80 * c.width) << name;
        ASSERT_EQ(decoded.height, c.rows * c.height) << name;
        EXPECT_TRUE(decoded.pixels == scaleFrame(titleFrame(), decoded.width, decoded.height)) << name;
    }
}

// The image never reaches the window's last row, and covers no more than the screen's 25.
TEST(SixelEncoding, ImageRowsLeaveTheWindowsLastRowFree)
{
    // The count is one less than the window's rows, at most 25 and at least 1: 24 gives 23, 27
    // gives 25 instead of 26, and a window of a single row still gives 1.
    const std::pair<int, int> cases[] = {{24, 23}, {25, 24}, {26, 25}, {27, 25}, {60, 25}, {2, 1}, {1, 1}};
    for (const auto& [windowRows, imageRows] : cases) EXPECT_EQ(sixelImageRows(windowRows), imageRows) << windowRows;
}

// At the frame's own cell size the image is the frame itself, colour number for colour number,
// and the registers hold the palette (sixel colours are percentages, hence the tolerance).
TEST(SixelEncoding, NativeSizeIsTheFrameInItsPalette)
{
    // Cells of 8 by 14 give 80 * 8 = 640 by 25 * 14 = 350, the frame's own size. The row count is
    // left to its default, which the height below shows to be 25.
    const Decoded decoded = decodeSixel(encodeSixel(titleFrame(), 8, 14).value());
    ASSERT_EQ(decoded.width, 640);
    ASSERT_EQ(decoded.height, 350);
    // Differences are counted and checked once, since a separate expectation for each of the
    // 224000 pixels could flood the output.
    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (decoded.pixels[static_cast<std::size_t>(y * 640 + x)] != titleFrame().pixel(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Nine bytes are three registers, enough to read black (0) and green (2) below.
    ASSERT_GE(decoded.palette.size(), 9U);
    const int green[3] = {0x00, 0xAA, 0x00};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(decoded.palette[static_cast<std::size_t>(k)], 0) << "black, channel " << k;
        // Register 2 starts at byte 6. Green's 0xAA is 170, or 66.7 percent of 255: written as 67
        // it comes back as about 171, as 66 about 168, both within the 2 allowed.
        EXPECT_NEAR(decoded.palette[static_cast<std::size_t>(6 + k)], green[k], 2) << "green, channel " << k;
    }
}

// A frame of all 16 colours in stripes, and one all black.
TEST(SixelEncoding, EveryColourKeepsItsNumber)
{
    // Stripes 40 pixels wide over 640 give the numbers 0 to 15, each once.
    GraphicsFrame stripes;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) stripes.setPixel(x, y, static_cast<std::uint8_t>(x / 40));
    }
    for (const GraphicsFrame& frame : {stripes, GraphicsFrame{}}) {
        const Decoded decoded = decodeSixel(encodeSixel(frame, 8, 14).value());
        EXPECT_TRUE(decoded.pixels == scaleFrame(frame, 640, 350));
    }
}

TEST(FrameScaling, NearestNeighbour)
{
    // Halving takes the pixel under each target pixel's centre: (1, 1) is the band, (0, 0) is not.
    const std::vector<std::uint8_t> halved = scaleFrame(titleFrame(), 320, 175);
    EXPECT_EQ(halved[0], 2);
    // Target pixel (160, 87) has its centre at (160.5 * 2, 87.5 * 2) = (321, 175) in the frame.
    EXPECT_EQ(halved[static_cast<std::size_t>(87 * 320 + 160)], titleFrame().pixel(321, 175));

    const std::vector<std::uint8_t> doubled = scaleFrame(titleFrame(), 1280, 700);
    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            // These offsets are the two by two target pixels of one frame pixel: two side by side
            // and the two a row of 1280 below. For the last pixel (639, 349) the largest index is
            // 895999, the final one of 1280 * 700.
            for (const int corner : {0, 1, 1280, 1281}) {
                const std::size_t at = static_cast<std::size_t>(2 * y * 1280 + 2 * x + corner);
                if (doubled[at] != titleFrame().pixel(x, y)) ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Gathers six bits a character and puts out a byte whenever eight are there. For "TW", 19 and 22
// make 1238 in 12 bits; shifted right by the 4 left over, that is 77, the letter M.
std::string decodeBase64(std::string_view text)
{
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        // Padding ends the data; the two or four bits still held are filler and are dropped.
        if (c == '=') break;
        const std::size_t value = digits.find(c);
        if (value == std::string::npos) {
            ADD_FAILURE() << "not base64: " << static_cast<int>(c);
            return out;
        }
        // Bits already put out are never cleared. They move up and fall off the top of the
        // unsigned group, and the mask below keeps them out of the next byte.
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((group >> bits) & 0xFF));
        }
    }
    return out;
}

// One escape sequence of the stream: the keys stand between "\x1b_G" and the semicolon, the
// payload between the semicolon and "\x1b\\".
struct KittyChunk {
    std::string keys;
    std::string payload;
};

// Cuts the stream into its sequences. Each must begin where the one before ended, so stray bytes
// between chunks are reported as a failure.
std::vector<KittyChunk> splitKitty(const std::string& stream)
{
    std::vector<KittyChunk> chunks;
    std::size_t at = 0;
    while (at < stream.size()) {
        EXPECT_EQ(stream.compare(at, 3, "\x1b_G"), 0) << "chunk at " << at;
        const std::size_t semicolon = stream.find(';', at);
        const std::size_t end = stream.find("\x1b\\", at);
        // Both searches run to the end of the stream, so a chunk without a semicolon would find
        // that of the next one. A semicolon beyond the end mark shows this, and the loop stops, as
        // it could not tell where to go on.
        if (semicolon == std::string::npos || end == std::string::npos || semicolon > end) {
            ADD_FAILURE() << "malformed chunk at " << at;
            break;
        }
        chunks.push_back({stream.substr(at + 3, semicolon - at - 3),
                          stream.substr(semicolon + 1, end - semicolon - 1)});
        at = end + 2;
    }
    return chunks;
}

// Every pixel a colour of its own neighbours rarely share, so that the PNG stays large and
// takes many chunks.
GraphicsFrame noiseFrame()
{
    GraphicsFrame frame;
    // A fixed start value gives the same noise in every run, so the number of chunks does not
    // vary.
    std::uint32_t state = 12345;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
            // The product wraps at 32 bits, which is defined for unsigned numbers and is part of
            // the generator.
            state = state * 1103515245U + 12345U;
            // The colour comes from bits 16 to 19 because the lowest bits of such a generator
            // repeat quickly: the lowest four have a period of only 16, which would compress to
            // almost nothing.
            frame.setPixel(x, y, static_cast<std::uint8_t>((state >> 16) & 0x0F));
        }
    }
    return frame;
}

struct KittyCase {
    const char* name;
    GraphicsFrame frame;
    // A floor, not the exact count. Noise of 4 bits a pixel holds about 112000 bytes, some 149000
    // characters in base64 or 37 chunks of 4096, well above the 20 asked for.
    std::size_t minimumChunks;
};

TEST(KittyEncoding, ChunksCarryTheFrameAsPng)
{
    // The picture is stretched over 80 by 25 cells by the terminal, so the encoder needs no cell
    // size. q=2 keeps the terminal from answering, as an answer would arrive among the typed keys.
    // The trailing comma lets the m key follow directly.
    const std::string placement = "a=T,f=100,c=80,r=25,C=1,z=-1,q=2,";
    const KittyCase cases[] = {
        {"title", titleFrame(), 1},
        {"noise", noiseFrame(), 20},
    };
    for (const KittyCase& c : cases) {
        const std::vector<KittyChunk> chunks = splitKitty(encodeKitty(c.frame).value());
        ASSERT_GE(chunks.size(), c.minimumChunks) << c.name;
        std::string payload;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const bool last = i + 1 == chunks.size();
            // Only the first chunk carries the placement. m=1 announces another chunk and m=0 ends
            // the picture, so a picture that fits in one chunk has the placement and m=0 together.
            EXPECT_EQ(chunks[i].keys, (i == 0 ? placement : "") + (last ? "m=0" : "m=1")) << c.name << " chunk " << i;
            if (!last) {
                // 4096 is a multiple of 4, so no group of base64 characters is split between
                // chunks and the joined payloads decode as one text. The last chunk holds the rest
                // and may be shorter.
                EXPECT_EQ(chunks[i].payload.size(), 4096U) << c.name << " chunk " << i;
            }
            payload += chunks[i].payload;
        }
        const testing::RgbPicture picture = testing::decodePng(decodeBase64(payload));
        // Asserted before the size and the pixels, which mean nothing if the PNG could not be
        // read.
        ASSERT_EQ(picture.error, "") << c.name;
        EXPECT_EQ(picture.width, 640) << c.name;
        EXPECT_EQ(picture.height, 350) << c.name;
        EXPECT_EQ(testing::pixelsDifferingFrom(picture, c.frame), 0U) << c.name;
    }
}

// The title's few colours in large areas compress well: sent raw, the picture was 900 KB
// through the terminal, which took longer than the whole rest of the start.
TEST(KittyEncoding, TitleIsSentCompressed) { EXPECT_LT(encodeKitty(titleFrame()).value().size(), 16U * 1024U); }

struct QuadrantCase {
    const char* name;
    int row, column;  // 0-based
    QuadrantCell expected;
};

TEST(QuadrantRendering, KnownCellsOfTheTitle)
{
    const QuadrantPicture picture = renderQuadrants(titleFrame());
    // A cell is 8 by 14 pixels in four blocks of 4 by 7. A full cell is the full block glyph in
    // its colour on 0, an all black one a blank with both colours 0. U+259A has green in the upper
    // left and lower right blocks only, so the pattern stays visible as a chequer instead of
    // turning all green or all black.
    const QuadrantCase cases[] = {
        {"corner of the band", 0, 0, {U'\u2588', 2, 0}},
        {"right band", 10, 79, {U'\u2588', 2, 0}},
        {"centre of the opening", 12, 40, {U' ', 0, 0}},
        {"patterned field, half green in every block", 2, 2, {U'\u259A', 2, 0}},
        {"top edge of the opening", 3, 40, {U'\u2598', 2, 0}},
    };
    for (const QuadrantCase& c : cases) {
        const QuadrantCell& cell = picture[static_cast<std::size_t>(c.row * 80 + c.column)];
        EXPECT_EQ(static_cast<std::uint32_t>(cell.glyph), static_cast<std::uint32_t>(c.expected.glyph)) << c.name;
        EXPECT_EQ(cell.fg, c.expected.fg) << c.name;
        EXPECT_EQ(cell.bg, c.expected.bg) << c.name;
    }
}

// Fills one quarter of the frame's first cell. Block 3 is column 1 and row 1, so x runs from 4 to
// 7 and y from 7 to 13. The other cells stay untouched, which is why the tests read cell 0.
void paintBlock(GraphicsFrame& frame, int block, std::uint8_t colour)
{
    const int left = (block % 2) * 4;
    const int top = (block / 2) * 7;
    for (int y = top; y < top + 7; ++y) {
        for (int x = left; x < left + 4; ++x) frame.setPixel(x, y, colour);
    }
}

TEST(QuadrantRendering, TwoColoursPerCell)
{
    struct Case {
        const char* name;
        std::array<std::uint8_t, 4> blocks;  // upper left, upper right, lower left, lower right
        QuadrantCell expected;
    };
    // In these rows the higher colour number is the foreground, even when the lower has more
    // blocks. In the row with a third colour, 0 has two blocks and 12 and 4 one each; the tie goes
    // to the lower number, 4, and the block of 12 then joins 4, which makes the upper half.
    const Case cases[] = {
        {"one block", {12, 0, 0, 0}, {U'\u2598', 12, 0}},
        {"lower half", {0, 0, 5, 5}, {U'\u2584', 5, 0}},
        {"two colours, neither black", {1, 14, 14, 14}, {U'\u259F', 14, 1}},
        // 12 (light red) is nearer 4 (red) than 0 (black).
        {"a third colour takes the nearer one", {12, 4, 0, 0}, {U'\u2580', 4, 0}},
        {"one colour", {9, 9, 9, 9}, {U'\u2588', 9, 0}},
    };
    for (const Case& c : cases) {
        GraphicsFrame frame;
        for (int block = 0; block < 4; ++block) paintBlock(frame, block, c.blocks[static_cast<std::size_t>(block)]);
        const QuadrantCell cell = renderQuadrants(frame)[0];
        EXPECT_EQ(static_cast<std::uint32_t>(cell.glyph), static_cast<std::uint32_t>(c.expected.glyph)) << c.name;
        EXPECT_EQ(cell.fg, c.expected.fg) << c.name;
        EXPECT_EQ(cell.bg, c.expected.bg) << c.name;
    }
}

// The cell's two colours are those of most blocks, not of most pixels. Green wins the two
// upper blocks by 15 pixels to 13; blue and yellow have one block each and 41 pixels in all.
// Blue ties yellow and is the lower number; yellow then goes with the nearer green.
TEST(QuadrantRendering, BlocksCountBeforePixels)
{
    GraphicsFrame frame;
    paintBlock(frame, 0, 2);
    paintBlock(frame, 1, 2);
    paintBlock(frame, 2, 1);
    paintBlock(frame, 3, 14);
    // Pixels 15 to 27 of each upper block, 13 of them, are repainted. Green keeps 15 in each, 30
    // in all, against 28 + 13 = 41 for blue and for yellow, so a count by pixels would choose blue
    // and yellow and drop green.
    for (int i = 15; i < 28; ++i) {
        frame.setPixel(i % 4, i / 4, 1);
        frame.setPixel(4 + i % 4, i / 4, 14);
    }
    const QuadrantCell cell = renderQuadrants(frame)[0];
    // All blocks but the lower left are foreground: the two green ones, and the yellow one that
    // was counted as green.
    EXPECT_EQ(static_cast<std::uint32_t>(cell.glyph), 0x259CU);
    EXPECT_EQ(cell.fg, 2);
    EXPECT_EQ(cell.bg, 1);
}

// A block goes with the colour of most of its pixels.
TEST(QuadrantRendering, MajorityOfTheBlock)
{
    GraphicsFrame frame;
    for (int y = 0; y < 7; ++y) {
        // The first 15 of the block's 28 pixels get colour 6, three full rows and three pixels of
        // the fourth, which is the smallest majority.
        for (int x = 0; x < 4; ++x) frame.setPixel(x, y, (x + y * 4) < 15 ? 6 : 0);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(renderQuadrants(frame)[0].glyph), 0x2598U);
    frame.setPixel(2, 3, 0);  // now 14 of 28: a tie, which an even block gives to the higher colour
    EXPECT_EQ(static_cast<std::uint32_t>(renderQuadrants(frame)[0].glyph), 0x2598U);
    // Now 13 of 28: black has the majority in this block as in the other three, and the cell
    // becomes a blank.
    frame.setPixel(1, 3, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(renderQuadrants(frame)[0].glyph), static_cast<std::uint32_t>(U' '));
}

}  // namespace
}  // namespace brelko
