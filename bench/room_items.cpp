// Frame cost of a room of 50 playing items on a 720 x 1280 headless stage with the software
// renderer: each item plays a two-image frame script and emits sparkles (12 a second, each
// fading out within a second), so about 12 objects per item, 600 in all, are alive each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "game/GameScreen.h"
#include "item/objframe/IconFrameGenerator.h"
#include "room/RoomViewer.h"
#include "rt/gpu/Scene.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

struct Room {
    testsupport::Harness harness{720, 1280};
    rt::gpu::Scene scene{harness.app()};
    std::shared_ptr<RoomViewer> room = std::make_shared<RoomViewer>();

    Room() {
        room->setBGColor(720, 1280, 0x1E2A38, 1);
        room->loadItemFromString(ItemWriter::record(ItemWriter::sparklingSample(), 101));
        std::string xml = "<Room>";
        for (int i = 0; i < 50; ++i)
            xml += "<Item X='" + std::to_string(40 + i % 10 * 66) + "' Y='" + std::to_string(120 + i / 10 * 220) +
                   "' Flip='" + std::to_string(i % 2) + "' Color='" + std::to_string(i % 3 == 0) + "'>101</Item>";
        xml += "</Room>";
        const rt::xml::Document doc = rt::xml::Document::parse(xml);
        room->loadFromXml(doc.root());
        scene.start(room);
        GameScreen::curTime = 16;
        for (int i = 0; i < 150; ++i) harness.step(16);   // the sparkles reach their steady number
    }
    int liveObjects() const {
        int n = 0;
        for (int i = 0; i < room->length(); ++i)
            if (auto* g = room->getItem(i).generator()) n += g->objectLength();
        return n;
    }
};

// One whole frame: the items' and objects' updates, render and present.
void BM_RoomOf50PlayingItems(benchmark::State& state) {
    Room room;
    for (auto _ : state) room.harness.step(16);
    state.counters["live_objects"] = room.liveObjects();
    state.counters["draw_calls"] = room.scene.drawCount();
}
BENCHMARK(BM_RoomOf50PlayingItems)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The items' share alone: stepping scripts and objects and placing their sprites.
void BM_RoomOf50ItemUpdates(benchmark::State& state) {
    Room room;
    for (auto _ : state)
        for (int i = 0; i < room.room->length(); ++i) room.room->getItem(i).updateImage(16);
    state.counters["live_objects"] = room.liveObjects();
}
BENCHMARK(BM_RoomOf50ItemUpdates)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}

BENCHMARK_MAIN();
