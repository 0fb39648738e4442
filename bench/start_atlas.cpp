// What the start's main thread no longer waits for: decoding the card atlas (the small
// screen's and the large one's) straight from its file, beside taking the same picture from a
// prefetch that was started earlier and has had the time to finish.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "rt/draw/ImageCodec.h"
#include "rt/draw/Prefetch.h"
#include "support/TestPaths.h"

namespace {

const char* const ATLASES[] = {"texture_s.png", "texture_m.png"};

void BM_DecodeCardAtlas(benchmark::State& state) {
    const auto path = testpaths::assetDir() / ATLASES[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(rt::draw::ImageCodec::loadImage(path).width());
}
BENCHMARK(BM_DecodeCardAtlas)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_TakePrefetchedCardAtlas(benchmark::State& state) {
    const auto path = testpaths::assetDir() / ATLASES[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        rt::draw::Prefetch::image(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));   // the window opening meanwhile
        state.ResumeTiming();
        benchmark::DoNotOptimize(rt::draw::ImageCodec::loadImage(path).width());
    }
}
BENCHMARK(BM_TakePrefetchedCardAtlas)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(10);

}

BENCHMARK_MAIN();
