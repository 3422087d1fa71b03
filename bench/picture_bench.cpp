// Cost of rendering one number through a parsed picture mask, for the two kinds of field the
// reports use most: a fixed-point stress and a grouped whole number.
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

void BM_FixedPointSingle(benchmark::State& state)
{
    renderOneItem(state, "####.###   ", 120.0f);
}
BENCHMARK(BM_FixedPointSingle);

void BM_GroupedWholeNumber(benchmark::State& state)
{
    renderOneItem(state, " ##,###", 36000.0f);
}
BENCHMARK(BM_GroupedWholeNumber);

}  // namespace
}  // namespace brelko
