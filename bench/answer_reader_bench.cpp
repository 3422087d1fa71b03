// Reading typed numbers: a short answer, and answers of 100,000 digits, which must be read
// in time proportional to their length.
#include <benchmark/benchmark.h>

#include <string>

#include "console/answer_reader.hpp"

namespace {

const std::string kHalfwayAboveOne = "1.000000059604644775390625";

void shortNumber(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(brelko::readNumberAnswer("  29000.5  "));
}
BENCHMARK(shortNumber);

// A tie that only the last of the digits breaks.
void longNumber(benchmark::State& state)
{
    const std::string line = kHalfwayAboveOne + std::string(static_cast<std::size_t>(state.range(0)), '0') + "1";
    for (auto _ : state) benchmark::DoNotOptimize(brelko::readNumberAnswer(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(longNumber)->Arg(1000)->Arg(100000);

void longInteger(benchmark::State& state)
{
    const std::string line = "12.5" + std::string(static_cast<std::size_t>(state.range(0)), '0') + "1";
    for (auto _ : state) benchmark::DoNotOptimize(brelko::readIntegerAnswer(line));
}
BENCHMARK(longInteger)->Arg(100000);

void shortText(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(brelko::readTextAnswer("  \"Smith, John\"  "));
}
BENCHMARK(shortText);

}  // namespace
