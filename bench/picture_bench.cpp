// Cost of rendering one item through a parsed picture mask: the fixed-point stress and the
// grouped whole number the reports use most, a text item, an item appended to the caller's
// line, and a field the shortcut leaves to the decimal expansion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "console/picture.hpp"

namespace brelko {
namespace {

void renderOneItem(benchmark::State& state, const char* maskText, PictureItem item)
{
    const PictureMask mask = parsePicture(maskText);
    for (auto _ : state) {
        PictureCursor cursor;
        std::string out = formatPicture(mask, cursor, item);
        benchmark::DoNotOptimize(out);
    }
}

void BM_FixedPointSingle(benchmark::State& state) { renderOneItem(state, "####.###   ", 120.0f); }
BENCHMARK(BM_FixedPointSingle);

void BM_GroupedWholeNumber(benchmark::State& state) { renderOneItem(state, " ##,###", 36000.0f); }
BENCHMARK(BM_GroupedWholeNumber);

void BM_TextItem(benchmark::State& state) { renderOneItem(state, "     & ", std::string_view("Slender")); }
BENCHMARK(BM_TextItem);

// Twelve fraction digits: the 16-digit expansion decides, as it does for an exponential form.
void BM_ExactPathSingle(benchmark::State& state) { renderOneItem(state, "###.############", 17.4296875f); }
BENCHMARK(BM_ExactPathSingle);

// A table row's five items appended to one line, which is cleared when it grows long.
void BM_RowAppendedToLine(benchmark::State& state)
{
    const PictureMask masks[] = {parsePicture("          ###   "), parsePicture("   ######  "),
                                 parsePicture("      #.###  "), parsePicture("     ######  "), parsePicture("     & ")};
    const PictureItem items[] = {std::int16_t{60}, 31924.79f, 1.831632f, 17429.69f, std::string_view("Short")};
    std::string line;
    for (auto _ : state) {
        if (line.size() > 4096) line.clear();
        for (int i = 0; i < 5; ++i) {
            PictureCursor cursor;
            appendPicture(line, masks[i], cursor, items[i]);
        }
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_RowAppendedToLine);

}  // namespace
}  // namespace brelko
