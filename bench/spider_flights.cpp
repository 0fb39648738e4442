// Frame cost of the real Spider game on a 720 x 1280 headless stage with the software renderer,
// update and render together, while the deal's 104 cards fly in and while a cleared run flies to
// the waste with its spark burst (median_ms: the median single frame). And what a frame in the
// main step allocates with nothing moving (allocs_per_frame: the aim is none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SpiderTesting.h"
#include "game/ui/GpuRadioDialog.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/AllocationCounter.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;

struct Game {
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;

    explicit Game(SpiderShuffle::Source source = {}) {
        Spider::setRandomSource(std::move(source));
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("bench_spider_flights")));
        harness = std::make_unique<testsupport::Harness>(720, 1280, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        // The first start asks for the game: one suit, as preselected.
        for (int i = 0; i < 30 && !spider->radioDialog(); ++i) harness->step();
        if (const auto dialog = spider->radioDialog()) dialog->hide();
        for (int i = 0; i < 60 && spider->storedStep() != Spider::STEP_STARTGAME; ++i) harness->step();
    }
    ~Game() {
        spider.reset();
        main.reset();
        harness.reset();
        Spider::releaseAtlas();
        GpuSolitaireCard::releaseSelectTextures();
        Spider::setRandomSource({});
    }
    void settle() {
        for (int f = 0; f < 600 && (spider->currentStep() != Spider::STEP_MAIN || spider->tweenCount() > 0); ++f)
            harness->step();
    }
    rt::gpu::Point centreOf(const ComMobileSolitaire::CardPtr& card) {
        return spider->baseSprite()->localToGlobal({card->x(), card->y()});
    }
    void moveTop(int from, int to) {
        const auto head = centreOf(spider->tableaus()[size_t(from)].back());
        const auto target = centreOf(spider->tableaus()[size_t(to)].back());
        harness->drag({float(head.x), float(head.y)}, {float(target.x), float(target.y)});
    }
    void dealRow() {
        const auto point = centreOf(spider->stocks().back());
        harness->tap(float(point.x), float(point.y));
    }
};

// Times single frames: the benchmark's own time and the median frame.
void timeFrames(benchmark::State& state, Game& game, std::vector<double>& frames) {
    const auto start = std::chrono::steady_clock::now();
    game.harness->step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000);
}

void reportMedian(benchmark::State& state, std::vector<double>& frames) {
    if (frames.empty()) return;
    std::nth_element(frames.begin(), frames.begin() + std::ptrdiff_t(frames.size() / 2), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
}

// The deal's flights, dealt again whenever the last card has landed.
void BM_DealFlightFrame(benchmark::State& state) {
    Game game;
    std::vector<double> frames;
    for (auto _ : state) {
        if (game.spider->tweenCount() == 0) {
            state.PauseTiming();
            game.spider->prepareStage("retry");
            state.ResumeTiming();
        }
        timeFrames(state, game, frames);
    }
    reportMedian(state, frames);
}
BENCHMARK(BM_DealFlightFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3);

// A run of thirteen flying to the waste over a full table: the fifth row and seven moves build it
// on column 9, the eighth move completes it; the frames of the flight are timed.
void BM_RunToWasteFrame(benchmark::State& state) {
    Game game(spidertest::sourceFor(spidertest::arrangedStock(
        1, {"", "", "", "", "", "", "", "", "", "? ? ? ? 5s"},
        {"? ? ? ? ? ? ? ? ? Ks", "? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js", "? ? ? ? ? ? ? ? ? Ts",
         "8s 7s 6s 5s 4s 3s 2s As ? 9s"})));
    game.settle();
    for (int d = 0; d < 5; ++d) {
        game.dealRow();
        game.settle();
    }
    for (int c = 0; c < 7; ++c) {
        game.moveTop(c, 9);
        game.settle();
    }
    game.moveTop(7, 9);
    for (int f = 0; f < 30 && game.spider->deckBurstCount() == 0; ++f) game.harness->step();
    std::vector<double> frames;
    for (auto _ : state) timeFrames(state, game, frames);
    state.counters["still_flying"] = game.spider->tweenCount() > 0;
    reportMedian(state, frames);
}
BENCHMARK(BM_RunToWasteFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(3);

// --- Dragging ---
// A card carried under a finger over the table, the finger moving every frame; each frame draws.
void BM_DragFrame(benchmark::State& state) {
    Game game;
    game.settle();
    const auto from = game.centreOf(game.spider->tableaus()[0].back());
    game.harness->touchBegin(0, float(from.x), float(from.y));
    std::vector<double> frames;
    const int64_t presented = game.harness->app().framesPresented();
    int moves = 0;
    for (auto _ : state) {
        ++moves;
        const float x = float(from.x) + float(moves * 9 % 540), y = float(from.y) + float(moves * 13 % 700);
        game.harness->app().injectTouch({0, rt::app::TouchPhase::Moved, x, y});
        timeFrames(state, game, frames);
    }
    state.counters["drawn_share"] = double(game.harness->app().framesPresented() - presented) / moves;
    game.harness->touchEnd(0, float(from.x), float(from.y));
    reportMedian(state, frames);
}
BENCHMARK(BM_DragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);

// The main step with nothing moving, after the counters and caches have settled.
void BM_IdleMainFrameAllocations(benchmark::State& state) {
    Game game;
    game.settle();
    for (int i = 0; i < 60; ++i) game.harness->step();
    alloccount::CountAllocations allocations;
    for (auto _ : state) game.harness->step();
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleMainFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(200);

}

BENCHMARK_MAIN();
