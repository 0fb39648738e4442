// Cost of the pictures painted widgets make once per rebuild: the close button (both bitmaps,
// both textures, the button) on a 160-DPI 480 x 800 stage, a 20-character text field laid out
// and rasterised into a texture, and a 24-bit BMP block read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "general/CGUtil.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Texture.h"
#include "support/Harness.h"

namespace {

void BM_CloseButton(benchmark::State& state) {
    testsupport::Harness harness(480, 800);
    for (auto _ : state) {
        CGUtil::CloseButton record = CGUtil::createCloseButton();
        benchmark::DoNotOptimize(record.button.get());
        CGUtil::deleteGpuButton(record);
    }
}
BENCHMARK(BM_CloseButton)->Unit(benchmark::kMicrosecond);

void BM_TextTexture20(benchmark::State& state) {
    for (auto _ : state) {
        rt::draw::TextField field;
        field.setAutoSize(rt::draw::TextField::AutoSize::Left);
        field.setDefaultTextFormat(rt::draw::TextFormat("_arial", 20, 0x202020, true));
        field.setText("Twenty characters ok");
        auto texture = CGUtil::createTextureFrom(field);
        benchmark::DoNotOptimize(texture.get());
    }
}
BENCHMARK(BM_TextTexture20)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> bmp24(uint32_t side) {
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        b[18 + i] = uint8_t(side >> (8 * i));
        b[22 + i] = uint8_t(side >> (8 * i));
    }
    b[28] = 24;
    b.resize(54 + size_t((side * 3 + 3) / 4 * 4) * side, 0x5A);
    return b;
}

void BM_ReadBmp24(benchmark::State& state) {
    const std::vector<uint8_t> data = bmp24(uint32_t(state.range(0)));
    for (auto _ : state) {
        size_t pos = 0;
        auto bitmap = CGUtil::createBitmapDataFromBmp(data, pos);
        benchmark::DoNotOptimize(bitmap.pixels());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_ReadBmp24)->Arg(256)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
