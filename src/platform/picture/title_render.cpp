// Encoders of the title frame for the terminal: sixel through libsixel from the indexed
// picture, kitty graphics as a PNG in base64 chunks, and quadrant characters chosen per cell.
#include "platform/picture/title_render.hpp"

#include <sixel.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#include "platform/picture/frame_png.hpp"

namespace brelko {

namespace {

constexpr int kFrameCellWidth = GraphicsFrame::kWidth / kScreenColumns;  // 8
constexpr int kFrameCellHeight = GraphicsFrame::kHeight / kScreenRows;   // 14
constexpr std::size_t kKittyChunk = 4096;

struct SixelOutputRelease {
    void operator()(sixel_output_t* output) const { sixel_output_unref(output); }
};
struct SixelDitherRelease {
    void operator()(sixel_dither_t* dither) const { sixel_dither_unref(dither); }
};

int appendSixel(char* data, int size, void* target)
{
    static_cast<std::string*>(target)->append(data, static_cast<std::size_t>(size));
    return size;
}

Failure sixelFailure(SIXELSTATUS status) { return Failure{sixel_helper_format_error(status)}; }

std::string base64(const std::string& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto byte = k < count ? static_cast<unsigned char>(bytes[i + k]) : 0U;
            group = (group << 8) | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out.push_back(k <= count ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=');
        }
    }
    return out;
}

// A PNG at full size, scaled by the terminal to the cell grid.
std::string kittyPlacement()
{
    return "a=T,f=100,c=" + std::to_string(kScreenColumns) + ",r=" + std::to_string(kScreenRows) + ",C=1,z=-1,q=2,";
}

// Indexed by the blocks in the foreground colour: bit 0 upper left, 1 upper right,
// 2 lower left, 3 lower right.
constexpr std::array<char32_t, 16> kQuadrantGlyphs{
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};

using ColourCounts = std::array<int, 16>;

// The pattern of the title field fills every block exactly half, so ties are common; they
// go to the highest tied colour on even blocks and to the lowest on odd ones, which keeps
// a half-covered field as a checkerboard of blocks instead of a plain colour.
std::uint8_t blockColour(const ColourCounts& counts, int blockX, int blockY)
{
    const int most = *std::max_element(counts.begin(), counts.end());
    std::uint8_t lowest = 16;
    std::uint8_t highest = 0;
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
        if (counts[colour] != most) continue;
        lowest = std::min(lowest, colour);
        highest = std::max(highest, colour);
    }
    return (blockX + blockY) % 2 == 0 ? highest : lowest;
}

int distance(std::uint8_t a, std::uint8_t b)
{
    const Rgb& p = kFramePalette[a];
    const Rgb& q = kFramePalette[b];
    const int red = p.red - q.red;
    const int green = p.green - q.green;
    const int blue = p.blue - q.blue;
    return red * red + green * green + blue * blue;
}

QuadrantCell quadrantCell(const GraphicsFrame& frame, int row, int column)
{
    constexpr int kBlockWidth = kFrameCellWidth / 2;
    constexpr int kBlockHeight = kFrameCellHeight / 2;
    std::array<std::uint8_t, 4> blocks{};
    ColourCounts cellPixels{};
    ColourCounts cellBlocks{};
    for (int block = 0; block < 4; ++block) {
        const int blockX = column * 2 + block % 2;
        const int blockY = row * 2 + block / 2;
        ColourCounts counts{};
        for (int y = blockY * kBlockHeight; y < (blockY + 1) * kBlockHeight; ++y) {
            for (int x = blockX * kBlockWidth; x < (blockX + 1) * kBlockWidth; ++x) ++counts[frame.pixel(x, y)];
        }
        for (std::size_t colour = 0; colour < 16; ++colour) cellPixels[colour] += counts[colour];
        blocks[static_cast<std::size_t>(block)] = blockColour(counts, blockX, blockY);
        ++cellBlocks[blocks[static_cast<std::size_t>(block)]];
    }

    // The two colours of the cell: most blocks first, then most pixels, then lowest number.
    const auto ranksAbove = [&](std::uint8_t a, std::uint8_t b) {
        if (cellBlocks[a] != cellBlocks[b]) return cellBlocks[a] > cellBlocks[b];
        return cellPixels[a] > cellPixels[b];
    };
    std::uint8_t first = 0;
    for (std::uint8_t colour = 1; colour < 16; ++colour)
        if (ranksAbove(colour, first)) first = colour;
    std::uint8_t runnerUp = first == 0 ? 1 : 0;
    for (std::uint8_t colour = runnerUp + 1; colour < 16; ++colour)
        if (colour != first && ranksAbove(colour, runnerUp)) runnerUp = colour;
    const std::uint8_t second = cellBlocks[runnerUp] > 0 ? runnerUp : first;
    if (first == second) return {first == 0 ? kQuadrantGlyphs[0] : kQuadrantGlyphs[15], first, 0};

    // A block of a third colour takes the nearer of the two.
    const std::uint8_t foreground = std::max(first, second);
    const std::uint8_t background = std::min(first, second);
    unsigned mask = 0;
    for (std::size_t block = 0; block < 4; ++block) {
        const std::uint8_t colour = blocks[block];
        const bool isForeground = colour == foreground ||
                                  (colour != background && distance(colour, foreground) < distance(colour, background));
        if (isForeground) mask |= 1U << block;
    }
    return {kQuadrantGlyphs[mask], foreground, background};
}

}  // namespace

std::vector<std::uint8_t> scaleFrame(const GraphicsFrame& frame, int width, int height)
{
    // Each target pixel takes the source pixel under its centre. The source columns are the
    // same on every row, and a row that takes the same source row as the one above is a copy.
    std::vector<int> sourceColumns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        sourceColumns[static_cast<std::size_t>(x)] = (2 * x + 1) * GraphicsFrame::kWidth / (2 * width);
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    int previousSourceY = -1;
    for (int y = 0; y < height; ++y) {
        const int sourceY = (2 * y + 1) * GraphicsFrame::kHeight / (2 * height);
        const auto target = scaled.begin() + static_cast<std::ptrdiff_t>(y) * width;
        if (sourceY == previousSourceY) {
            std::copy(target - width, target, target);
        } else {
            const std::uint8_t* source = frame.pixels() + static_cast<std::ptrdiff_t>(sourceY) * GraphicsFrame::kWidth;
            std::transform(sourceColumns.begin(), sourceColumns.end(), target, [source](int x) { return source[x]; });
        }
        previousSourceY = sourceY;
    }
    return scaled;
}

int sixelImageRows(int windowRows) { return std::clamp(windowRows - 1, 1, kScreenRows); }

Outcome<std::string> encodeSixel(const GraphicsFrame& frame, int cellWidth, int cellHeight, int rows)
{
    const int width = kScreenColumns * cellWidth;
    const int height = rows * cellHeight;
    std::vector<std::uint8_t> pixels = scaleFrame(frame, width, height);
    std::string sixel;

    sixel_output_t* rawOutput = nullptr;
    if (const SIXELSTATUS status = sixel_output_new(&rawOutput, appendSixel, &sixel, nullptr); SIXEL_FAILED(status))
        return sixelFailure(status);
    const std::unique_ptr<sixel_output_t, SixelOutputRelease> output(rawOutput);
    sixel_output_set_encode_policy(output.get(), SIXEL_ENCODEPOLICY_SIZE);
    // Long runs as one repeat each; terminals that show sixel today take counts above 255.
    sixel_output_set_gri_arg_limit(output.get(), 0);

    // Registers up to the highest colour used are defined, so each keeps its colour number.
    const std::size_t registers = std::size_t{*std::max_element(pixels.begin(), pixels.end())} + 1;
    sixel_dither_t* rawDither = nullptr;
    if (const SIXELSTATUS status = sixel_dither_new(&rawDither, static_cast<int>(registers), nullptr);
        SIXEL_FAILED(status))
        return sixelFailure(status);
    const std::unique_ptr<sixel_dither_t, SixelDitherRelease> dither(rawDither);
    std::array<unsigned char, kFramePalette.size() * 3> palette{};
    for (std::size_t i = 0; i < registers; ++i) {
        palette[i * 3] = kFramePalette[i].red;
        palette[i * 3 + 1] = kFramePalette[i].green;
        palette[i * 3 + 2] = kFramePalette[i].blue;
    }
    sixel_dither_set_palette(dither.get(), palette.data());
    // Indexed input is encoded as it is: no quantising, no diffusion.
    sixel_dither_set_pixelformat(dither.get(), SIXEL_PIXELFORMAT_PAL8);

    if (const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither.get(), output.get());
        SIXEL_FAILED(status))
        return sixelFailure(status);
    return sixel;
}

Outcome<std::string> encodeKitty(const GraphicsFrame& frame)
{
    const Outcome<std::string> png = framePng(frame);
    if (!png) return png.failure();
    const std::string payload = base64(png.value());
    std::string out;
    out.reserve(payload.size() + payload.size() / kKittyChunk * 16 + 96);
    for (std::size_t start = 0; start < payload.size(); start += kKittyChunk) {
        const bool last = start + kKittyChunk >= payload.size();
        out += "\x1b_G";
        if (start == 0) out += kittyPlacement();
        out += last ? "m=0;" : "m=1;";
        out.append(payload, start, kKittyChunk);
        out += "\x1b\\";
    }
    return out;
}

std::string kittyErase() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

int blocksInForeground(const QuadrantCell& cell)
{
    const auto glyph = std::find(kQuadrantGlyphs.begin(), kQuadrantGlyphs.end(), cell.glyph);
    if (glyph == kQuadrantGlyphs.end()) return 0;
    return std::popcount(static_cast<unsigned>(glyph - kQuadrantGlyphs.begin()));
}

QuadrantPicture renderQuadrants(const GraphicsFrame& frame)
{
    QuadrantPicture picture{};
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            picture[static_cast<std::size_t>(row * kScreenColumns + column)] = quadrantCell(frame, row, column);
        }
    }
    return picture;
}

}  // namespace brelko
