// Cost of decoding a large item record: a 1024 x 1024 canvas, a bank of 16 pictures of
// 512 x 512, eight materials of twelve layers each, one palette of 256 colours and four
// sequences. The whole load (Base64, CRC, unmasking, inflating, reading, merging the layers,
// the ARGB bitmaps of every material) is set beside inflating the same payload alone, and
// beside reading the model without pixels.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "item/ItemBitmap.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Zlib.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

ItemWriter::Item largeItem() {
    ItemWriter::Item item;
    item.width = item.height = 1024;
    item.settings.emplace("Type", "1");
    std::vector<ItemWriter::RGB> palette;
    for (int i = 0; i < 256; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    item.palettes = {palette};
    item.alphas.assign(256, 255);
    item.alphas[255] = 0;
    for (int p = 0; p < 16; ++p) {
        ItemWriter::Picture pic{512, 512, {}};
        pic.pixels.reserve(512 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                // Pixel-art shapes: bands and blocks with transparent holes.
                const int v = ((x / 8 + y / 8 + p) % 5 == 0) ? 255 : (x / 16 * 3 + y / 32 + p * 11) % 250;
                pic.pixels.push_back(uint8_t(v));
            }
        item.bank.push_back(std::move(pic));
    }
    for (int m = 0; m < 8; ++m) {
        std::vector<ItemWriter::Layer> layers;
        for (int l = 0; l < 12; ++l) layers.push_back({"layer", l % 5 != 4, (m + l) % 16, (l * 97 + m * 31) % 600, (l * 53) % 600});
        item.materials.push_back(layers);
    }
    ItemWriter::Sequence seq;
    seq.repeated = true;
    for (int m = 0; m < 8; ++m) seq.frames.push_back(ItemWriter::Frame(0, true, m, 100));
    item.sequences = {seq, seq, seq, seq};
    return item;
}

struct Fixture {
    ItemWriter::Item spec = largeItem();
    KeyArray keys = ItemWriter::keys(spec);
    rt::codec::Bytes payload = ItemWriter::payload(spec);
    rt::codec::Bytes stream = rt::codec::Zlib::deflate(payload, 6);
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_DecodeLargeItem(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        ItemBitmap item;
        if (!item.loadFrom(f.keys)) state.SkipWithError("the item did not load");
        benchmark::DoNotOptimize(item.getMaterial(0, 7).get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.payload.size()));
}
BENCHMARK(BM_DecodeLargeItem)->Unit(benchmark::kMillisecond);

void BM_DecodeLargeItemModelOnly(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        ItemBitmap item;
        if (!item.loadFrom(f.keys, true)) state.SkipWithError("the item did not load");
        benchmark::DoNotOptimize(item.length());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.payload.size()));
}
BENCHMARK(BM_DecodeLargeItemModelOnly)->Unit(benchmark::kMillisecond);

void BM_InflateLargeItemPayload(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        rt::codec::Bytes out = rt::codec::Zlib::inflate(f.stream, ItemBitmap::MAX_PAYLOAD_BYTES);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.payload.size()));
    state.counters["payload_bytes"] = double(f.payload.size());
    state.counters["stream_bytes"] = double(f.stream.size());
}
BENCHMARK(BM_InflateLargeItemPayload)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
