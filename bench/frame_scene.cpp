// Frame cost of a full Spider table on a 720 x 1280 headless stage with the software renderer:
// 104 card images from one atlas in ten columns, 20 quads and 10 text fields, a few cards
// moved every frame, or dragged under a finger. And what a frame allocates: nothing when idle, nothing with ten
// enter-frame listeners and a sound playing (the allocs_per_frame counter).
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include "rt/audio/Mixer.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/gpu/AllocationCounter.h"
#include "support/Harness.h"

using namespace rt::gpu;

namespace {

constexpr int CARD_W = 68, CARD_H = 96, ATLAS_COLUMNS = 14, ATLAS_ROWS = 4;

// 56 card faces, each a coloured face with a dark border, packed in one 1024 x 512 atlas.
std::shared_ptr<TextureAtlas> makeCardAtlas() {
    rt::draw::BitmapData bitmap(1024, 512);
    std::string xml = "<TextureAtlas>";
    for (int row = 0; row < ATLAS_ROWS; ++row)
        for (int col = 0; col < ATLAS_COLUMNS; ++col) {
            int left = col * (CARD_W + 2), top = row * (CARD_H + 2);
            uint32_t face = 0xFF000000 | ((col * 18) << 16) | ((row * 60) << 8) | 0xC0;
            for (int y = 0; y < CARD_H; ++y)
                for (int x = 0; x < CARD_W; ++x) {
                    bool border = x < 2 || y < 2 || x >= CARD_W - 2 || y >= CARD_H - 2;
                    bitmap.setPixel32(left + x, top + y, border ? 0xFF202020 : face);
                }
            xml += "<SubTexture name='card" + std::to_string(row * ATLAS_COLUMNS + col) + "' x='" + std::to_string(left) +
                   "' y='" + std::to_string(top) + "' width='" + std::to_string(CARD_W) + "' height='" + std::to_string(CARD_H) + "'/>";
        }
    xml += "</TextureAtlas>";
    return std::make_shared<TextureAtlas>(Texture::fromBitmapData(std::move(bitmap)), xml);
}

struct Table {
    testsupport::Harness harness{720, 1280};
    Scene scene{harness.app()};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<TextureAtlas> atlas = makeCardAtlas();
    std::vector<std::shared_ptr<Image>> moving;
    int frame = 0;

    Table() {
        auto backdrop = std::make_shared<Sprite>();
        for (int i = 0; i < 20; ++i) {
            auto quad = std::make_shared<Quad>(i == 0 ? 720 : 110, i == 0 ? 1280 : 60, i == 0 ? 0x106020 : 0x303030 + i);
            quad->setX(i == 0 ? 0 : (i - 1) % 6 * 120);
            quad->setY(i == 0 ? 0 : 1100 + (i - 1) / 6 * 60);
            backdrop->addChild(quad);
        }
        auto cards = std::make_shared<Sprite>();
        for (int i = 0; i < 104; ++i) {
            int column = i % 10, depth = i / 10;
            auto card = std::make_shared<Image>(atlas->getTexture("card" + std::to_string(i % (ATLAS_COLUMNS * ATLAS_ROWS))));
            card->setX(4 + column * 71.6);
            card->setY(120 + depth * 34);
            cards->addChild(card);
            if (i >= 100) moving.push_back(card);
        }
        auto labels = std::make_shared<Sprite>();
        for (int i = 0; i < 10; ++i) {
            auto text = std::make_shared<TextField>(140, 36, "Score " + std::to_string(i * 100), "Verdana", 20, 0xFFFFFF);
            text->setX(i % 5 * 144);
            text->setY(i < 5 ? 20 : 60);
            labels->addChild(text);
        }
        root->addChild(backdrop);
        root->addChild(cards);
        root->addChild(labels);
        scene.start(root);
        harness.step();
    }

    void update() {
        ++frame;
        for (size_t i = 0; i < moving.size(); ++i) {
            moving[i]->setX(100 + (frame * 3 + i * 40) % 500);
            moving[i]->setY(700 + (frame * 2) % 300);
        }
    }
};

// One whole frame as the application runs it: events, enter-frame, render and present.
void BM_FrameScene(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        table.update();
        table.harness.step();
    }
    state.counters["draw_calls"] = table.scene.drawCount();
}
BENCHMARK(BM_FrameScene)->Unit(benchmark::kMillisecond)->Repetitions(7);

// The scene graph's own share: walking the tree and the SDL geometry calls.
void BM_RenderScene(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        table.update();
        table.scene.render();
    }
    state.counters["draw_calls"] = table.scene.drawCount();
}
BENCHMARK(BM_RenderScene)->Unit(benchmark::kMillisecond)->Repetitions(7);

// A frame of a drag: the finger moves, the touch reaches the card under it and the held cards
// follow the finger, then the table is drawn and presented.
void BM_DragFrame(benchmark::State& state) {
    Table table;
    auto& held = table.moving;
    table.root->addEventListener(Event::TOUCH, [&held, root = table.root.get()](Event& event) {
        auto touch = static_cast<TouchEvent&>(event).getTouch(root, TouchPhase::Moved);
        if (!touch) return;
        for (size_t i = 0; i < held.size(); ++i) {
            held[i]->setX(touch->globalX() - CARD_W / 2.0);
            held[i]->setY(touch->globalY() + i * 34.0);
        }
    });
    const float startX = float(held[0]->x() + 10), startY = float(held[0]->y() + 10);
    table.harness.touchBegin(0, startX, startY);
    int step = 0;
    for (auto _ : state) {
        ++step;
        table.harness.touchMove(0, startX + float(step * 7 % 400), startY - float(step * 5 % 500));
    }
    table.harness.touchEnd(0, startX, startY);
    state.counters["draw_calls"] = table.scene.drawCount();
    state.counters["presented"] = double(table.harness.app().framesPresented());
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->Repetitions(7);

// A small stage as the game shows between moves: a backdrop and one card, nothing changing.
struct QuietTable {
    testsupport::Harness harness{360, 640};
    Scene scene{harness.app()};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<TextureAtlas> atlas = makeCardAtlas();

    // Fed every frame, as the running game feeds it.
    rt::app::Subscription soundFeed = rt::audio::Mixer::instance().attachTo(harness.app());

    QuietTable() {
        root->addChild(std::make_shared<Quad>(360, 640, 0x106020));
        root->addChild(std::make_shared<Image>(atlas->getTexture("card0")));
        scene.start(root);
    }

    void frame() { harness.step(); }
};

void countFrames(benchmark::State& state, QuietTable& table) {
    for (int i = 0; i < 30; ++i) table.frame();   // buffers and caches reach their working size
    alloccount::CountAllocations allocations;
    for (auto _ : state) table.frame();
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations.count()), benchmark::Counter::kAvgIterations);
}

void BM_IdleFrame(benchmark::State& state) {
    QuietTable table;
    countFrames(state, table);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);

void BM_FrameWithListenersAndSound(benchmark::State& state) {
    QuietTable table;
    int ticks = 0;
    for (int i = 0; i < 10; ++i) {
        auto listener = std::make_shared<Sprite>();
        listener->addEventListener(Event::ENTER_FRAME, [&ticks, target = listener.get()](Event&) { target->setX(++ticks % 7); });
        table.root->addChild(listener);
    }
    rt::audio::Sound tone(std::filesystem::path(TEST_SOURCE_DIR) / "data/audio/tone_stereo.mp3");
    auto channel = tone.play(0, 1000000);
    countFrames(state, table);
    state.counters["playing"] = channel->playing();
    channel->stop();
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWithListenersAndSound)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
