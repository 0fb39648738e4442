// The table that keeps still comes from a picture kept from earlier frames: every frame of play
// and every change under that picture must show just what a whole new drawing shows.
#include <SDL.h>

#include <functional>
#include <string>

#include "SpiderPlayTesting.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/StaleFrame.h"

namespace {

using solitairetest::Spider;

class SpiderStillTableTest : public solitairetest::SpiderPlayTest {
protected:
    bool waiting() const { return spider->currentStep() == Spider::STEP_MAIN && spider->tweenCount() == 0; }
    // Frames, each checked, until the game waits for the player with nothing moving.
    void checkUntilStill(const std::string& what) {
        for (int i = 0; i < 600 && !waiting(); ++i) checkFrame(what, i);
        ASSERT_TRUE(waiting()) << what;
        checkFrame(what, -1);
    }
    void checkFrames(const std::string& what, int frames) {
        for (int i = 0; i < frames; ++i) checkFrame(what, i);
    }
    void checkFrame(const std::string& what, int frame) {
        harness->step();
        testsupport::expectNothingStale(*harness, what + ", frame " + std::to_string(frame));
    }
    // A run of thirteen ready on column 9 but for the Ace that column 7's move brings.
    void startRunReady() {
        start(1, {"", "", "", "", "", "", "", "", "", "? ? ? ? 5s"},
              {"? ? ? ? ? ? ? ? ? Ks", "? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js", "? ? ? ? ? ? ? ? ? Ts",
               "8s 7s 6s 5s 4s 3s 2s As ? 9s"});
        for (int d = 0; d < 5; ++d) dealRow();
        for (int c = 0; c < 7; ++c) moveTop(c, 9);
    }
};

TEST_F(SpiderStillTableTest, EveryFrameOfARunFlyingToTheWasteShowsTheTableAsItStands) {
    startRunReady();
    harness->drag(centreOf(top(7)), centreOf(top(9)));
    checkUntilStill("run to the waste");
    EXPECT_EQ(spider->wastes().size(), 13u);
}

TEST_F(SpiderStillTableTest, EveryFrameOfAJokerShowsTheTableAsItStands) {
    start(3, {"? ? ? ? ? 9h", "? ? ? ? ? Ad", "? ? ? ? ? 5c", "? ? ? ? 8h ?"});
    press(Spider::TOOLBTN_JOKER);
    ASSERT_EQ(spider->currentStep(), Spider::STEP_WILDCARD_SELECT);
    checkFrames("selection", 20);
    tapCard(top(0));
    checkUntilStill("joker");
    EXPECT_EQ(spider->usedJoker(), 1);
}

// Each screen over the table, opened from the toolbar and closed by Back.
TEST_F(SpiderStillTableTest, TheFramesAfterEachScreenClosesShowTheTableAsItStands) {
    start(1, std::array<std::string, 10>{});
    for (const auto& [name, button] : {std::pair{"menu", Spider::TOOLBTN_MENU}, std::pair{"settings", Spider::TOOLBTN_SETTING},
                                       std::pair{"new game", Spider::TOOLBTN_NEW}}) {
        const auto table = harness->screenshot();
        press(button);
        harness->step(16, 40);
        ASSERT_FALSE(testsupport::difference(table, harness->screenshot()).empty()) << name << " opens";
        harness->back();
        checkFrames(std::string(name) + " closed", 3);
        harness->step(16, 60);
        checkUntilStill(std::string(name) + " closed");
    }
}

// Each kind of change to what the still picture holds shows on the very next frame.
TEST_F(SpiderStillTableTest, EachKindOfChangeUnderTheStillPictureShowsOnTheNextFrame) {
    start(1, std::array<std::string, 10>{});
    const auto change = [&](const std::string& name, const std::function<void()>& make) {
        harness->step(16, 30);
        const auto before = harness->screenshot();
        const int64_t presented = harness->app().framesPresented();
        make();
        harness->step();
        EXPECT_GT(harness->app().framesPresented(), presented) << name;
        EXPECT_FALSE(testsupport::difference(before, harness->screenshot()).empty()) << name << " shows";
        testsupport::expectNothingStale(*harness, name);
        checkFrames(name, 30);
    };
    change("card moved", [&] { top(4)->setX(top(4)->x() + 7); });
    change("card turned", [&] { spider->tableaus()[2][2]->setBackside(false); });
    change("back changed", [&] {
        const auto back = Spider::textureAtlas()->getTexture("card_back02");
        ASSERT_TRUE(back);
        for (const auto& card : spider->cards()) card->setTextureBack(back);
    });
    change("wallpaper changed", [&] {
        const auto& gradient = spider->wallpaper().bgQuad();
        ASSERT_TRUE(gradient);
        gradient->setVertexColor(rt::gpu::Quad::BOTTOM_LEFT, 0x802020);
    });
    change("layout changed", [&] { harness->resize(960, 540); });
    change("resized", [&] { harness->resize(600, 1000); });
    change("render targets lost", [&] {
        top(6)->setY(top(6)->y() + 5);   // what the lost picture would have lacked
        SDL_Event reset{};
        reset.type = SDL_RENDER_TARGETS_RESET;
        SDL_PushEvent(&reset);
    });
}

}
