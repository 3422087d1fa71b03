// Cost of the title picture: drawing the frame step by step, and encoding it for the
// terminal as sixel (10 × 20 pixel cells), kitty graphics and quadrant characters.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/picture/title_render.hpp"
#include "title/title_frame.hpp"

namespace brelko {
namespace {

void BM_DrawTitleFrame(benchmark::State& state)
{
    for (auto _ : state) {
        GraphicsFrame frame = drawTitleFrame();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_DrawTitleFrame)->Unit(benchmark::kMillisecond);

void BM_EncodeSixel(benchmark::State& state)
{
    const GraphicsFrame frame = drawTitleFrame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string sixel = encodeSixel(frame, 10, 20).value();
        bytes = sixel.size();
        benchmark::DoNotOptimize(sixel);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeSixel)->Unit(benchmark::kMillisecond);

void BM_EncodeKitty(benchmark::State& state)
{
    const GraphicsFrame frame = drawTitleFrame();
    for (auto _ : state) {
        std::string kitty = encodeKitty(frame).value();
        benchmark::DoNotOptimize(kitty);
    }
}
BENCHMARK(BM_EncodeKitty)->Unit(benchmark::kMillisecond);

void BM_RenderQuadrants(benchmark::State& state)
{
    const GraphicsFrame frame = drawTitleFrame();
    for (auto _ : state) {
        QuadrantPicture picture = renderQuadrants(frame);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_RenderQuadrants)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelko
