// Backgrounds built from XML descriptions in the real application: fills at once, pictures and
// tiles once their pictures arrive, all put into their stacking order; a background whose
// description or picture cannot load is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "FlipAnimeFactory.h"
#include "Main.h"
#include "game/GameScreen.h"
#include "game/GpuSprite.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/draw/ImageCodec.h"
#include "support/FakeHttpServer.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// Runs the whole application in a harness and replaces the two places backgrounds get their data
// from, descriptions and pictures, with in-memory ones. A test fills descriptions, takes a fresh
// base() and builds on it.
struct BackgroundScreen : ::testing::Test {
    void SetUp() override {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("background_home")));
        harness.step(16, 40);
        harness.back();   // the game's first-start dialog would lie over the pictures
        harness.step(16, 30);
        // A fatal failure here keeps the test body from running; base() could not work without
        // this sprite.
        ASSERT_TRUE(GameScreen::gpuBase);
        // The map is searched at the time of the call, so tests may add descriptions after SetUp.
        // An unknown name gives nothing, which the "missing" case relies on.
        FlipAnimeFactory::descriptionSource = [this](const std::string& name) -> std::optional<std::string> {
            auto it = descriptions.find(name);
            return it == descriptions.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        // The names arrive here with a leading slash, although the descriptions write them without
        // one. Any other name gives null, which stands for a picture that cannot be loaded.
        FlipAnimeFrame::pictureSource = [](const std::string& name) -> FlipAnimeFrame::Bitmap {
            if (name == "/brick.png") {
                auto b = std::make_shared<rt::draw::BitmapData>(32, 32, true, 0xFF8A4B2A);
                // Darkens the bottom row and the right column, so that tiles laid side by side
                // show mortar lines and a screenshot can tell where each brick ends.
                for (int i = 0; i < 32; ++i) b->setPixel32(i, 31, 0xFF3A2010), b->setPixel32(31, i, 0xFF3A2010);
                return b;
            }
            if (name == "/star.png") return std::make_shared<rt::draw::BitmapData>(16, 16, true, 0xFFFFE040);
            if (name == "/moon.png") return std::make_shared<rt::draw::BitmapData>(20, 20, true, 0xFFE0E0F0);
            return nullptr;
        };
    }
    // Both sources are static and outlive the fixture, and the description source captures it, so
    // they are taken out before the fixture goes.
    void TearDown() override {
        FlipAnimeFactory::clear(true);
        FlipAnimeFactory::descriptionSource = nullptr;
        FlipAnimeFrame::pictureSource = nullptr;
        harness.deactivate();
    }
    // A new, empty sprite for each call, so child counts and indexes start from zero. It hangs in
    // the live scene, so what is built on it gets drawn.
    std::shared_ptr<rt::gpu::Sprite> base() {
        auto b = std::make_shared<rt::gpu::Sprite>();
        GameScreen::gpuBase->addChild(b);
        return b;
    }
    std::map<std::string, std::string> descriptions;
    // Declared before main, which is constructed from the harness's application and must be
    // destroyed before it.
    testsupport::Harness harness{360, 640};
    Main main{harness.app()};
};

TEST_F(BackgroundScreen, FillsComeAtOnceInPriorityOrder) {
    descriptions["fills"] = "<bg><!-- two fills --><fill x='10' y='20' width='100' height='50' color='0x0000FF' "
                            "alpha='0.5' priority='5'/><fill width='8' height='8' color1='0xFF0000' color2='0x00FF00' "
                            "dir='vert' priority='-1'/></bg>";
    auto b = base();
    FlipAnimeFactory::createBG(b, "fills");
    // Fills need no picture, so the background is complete when createBG returns, without a single
    // step.
    EXPECT_FALSE(FlipAnimeFactory::isBGLoading(b));
    EXPECT_EQ(FlipAnimeFactory::BGLoadingCount(), 0);
    ASSERT_EQ(b->numChildren(), 2);
    // The children follow priority and not the order of the description: the second fill, at -1,
    // comes first.
    auto low = std::dynamic_pointer_cast<rt::gpu::Image>(b->getChildAt(0));
    auto high = std::dynamic_pointer_cast<rt::gpu::Image>(b->getChildAt(1));
    EXPECT_DOUBLE_EQ(low->width(), 8) << "priority -1 lies at the bottom";
    EXPECT_EQ(low->texture()->bitmapData().getPixel32(3, 0), 0xFFFF0000u) << "vertical: the first colour on top";
    EXPECT_EQ(low->texture()->bitmapData().getPixel32(3, 7), 0xFF00FF00u);
    EXPECT_DOUBLE_EQ(high->x(), 10);
    EXPECT_DOUBLE_EQ(high->width(), 100);
    // The alpha is part of the texture's own pixels: 0.5 of 255 is 127.5, seen here as 0x80.
    EXPECT_EQ(high->texture()->bitmapData().getPixel32(50, 25), 0x800000FFu) << "half transparent";
}

TEST_F(BackgroundScreen, PicturesTilesAndAnimationsArriveAndAreOrdered) {
    // The priorities differ from the order of the elements, and the moon's negative scale and the
    // last frame's missing source are there on purpose; each is checked below.
    descriptions["night"] =
        "<bg><tile source='brick.png' x='0' y='400' width='360' height='240' priority='1'/>"
        "<fill width='360' height='400' color1='0x101840' color2='0x4060A0' dir='vert' priority='0'/>"
        "<image source='moon.png' x='280' y='60' scale='-2' priority='2'/>"
        "<image x='60' y='120' scale='2' priority='3'><frame source='star.png' delay='100'/>"
        "<frame source='moon.png' x='-2' y='-2' delay='100'/><frame delay='5'/></image>"
        "<tile source='star.png' x='0' y='0' width='100' height='40' priority='4' alpha='0.5'/></bg>";
    auto b = base();
    FlipAnimeFactory::createBG(b, "night");
    EXPECT_TRUE(FlipAnimeFactory::isBGLoading(b));
    EXPECT_EQ(b->numChildren(), 1) << "the fill at once";
    // Stepping lets the pending picture loads finish. Tiles are counted by rounding up: 360 by 240
    // in 32-pixel bricks is 11.25 by 7.5, so 12 by 8, and 100 by 40 in 16-pixel stars is 6.25 by
    // 2.5, so 7 by 3.
    harness.step(60);
    EXPECT_FALSE(FlipAnimeFactory::isBGLoading(b));
    // Bricks: 12 columns by 8 rows; the moon; the animation; stars: 7 by 3.
    EXPECT_EQ(b->numChildren(), 1 + 12 * 8 + 1 + 1 + 7 * 3);
    EXPECT_DOUBLE_EQ(b->getChildAt(0)->height(), 400) << "priority 0 lowest";
    EXPECT_DOUBLE_EQ(b->getChildAt(1)->y(), 400);
    // The fill is child 0 and the 96 bricks are 1 to 96, so the moon is 97, the animation 98, and
    // the stars follow from 99.
    auto moon = b->getChildAt(1 + 96);
    EXPECT_DOUBLE_EQ(moon->scaleX(), 1) << "a scale of 0 or less counts as 1";
    auto star = std::dynamic_pointer_cast<FlipAnime>(b->getChildAt(98));
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->playing());
    EXPECT_EQ(star->length(), 2) << "a frame without source is skipped";
    // Items are numbered by creation: the moon, then the animation, then the bricks, although the
    // brick tile stands first in the description. The animation has no source of its own and is
    // found under the empty name.
    EXPECT_EQ(FlipAnimeFactory::find("moon.png"), FlipAnimeFactory::getItem(0)) << "images are made before tiles";
    EXPECT_EQ(FlipAnimeFactory::find("brick.png"), FlipAnimeFactory::getItem(2));
    EXPECT_EQ(FlipAnimeFactory::find(""), FlipAnimeFactory::getItem(1));
    // Gives the finished background some frames to be drawn before the screen is read.
    harness.step(16, 8);
    harness.saveScreenshot(testpaths::scratchDir("background") / "background.png");
    const rt::draw::BitmapData shot = harness.screenshot();
    // Inside a brick: 500 lies 100 below the tile's top, which is row 4 of the fourth brick. The
    // mask drops the alpha.
    EXPECT_EQ(shot.getPixel32(5, 500) & 0xFFFFFF, 0x8A4B2Au) << "a brick";
    // The first brick covers x 0 to 31 and y 400 to 431, so this is its bottom right corner.
    EXPECT_EQ(shot.getPixel32(31, 431) & 0xFFFFFF, 0x3A2010u) << "its mortar";
    EXPECT_EQ(shot.getPixel32(290, 70) & 0xFFFFFF, 0xE0E0F0u) << "the moon";
}

// One base serves all the cases in turn, so each failure must release it before the next attempt
// can start.
TEST_F(BackgroundScreen, FailuresReleaseTheBase) {
    auto b = base();
    // A missing or broken description fails inside the call itself, unlike a missing picture,
    // which fails only later.
    EXPECT_THROW(FlipAnimeFactory::createBG(b, "missing"), std::runtime_error);
    EXPECT_FALSE(FlipAnimeFactory::isBGLoading(b));
    descriptions["broken"] = "<bg><fill";
    EXPECT_THROW(FlipAnimeFactory::createBG(b, "broken"), std::runtime_error);
    EXPECT_EQ(FlipAnimeFactory::BGLoadingCount(), 0);
    descriptions["lost"] = "<bg><image source='nowhere.png' x='0' y='0'/></bg>";
    FlipAnimeFactory::createBG(b, "lost");
    // The description is sound, so the call succeeds and the base stays in loading until the
    // picture's failure is known.
    EXPECT_TRUE(FlipAnimeFactory::isBGLoading(b));
    harness.step(60);   // the picture's load fails in its timer
    EXPECT_FALSE(FlipAnimeFactory::isBGLoading(b));
    // The first area would need far more tiles than the cap; the second has a negative width and a
    // height that is no number.
    descriptions["huge"] = "<bg><tile source='star.png' x='0' y='0' width='1e12' height='1e12'/>"
                           "<tile source='star.png' x='0' y='0' width='-5' height='nan'/></bg>";
    FlipAnimeFactory::createBG(b, "huge");
    harness.step(60);
    EXPECT_FALSE(FlipAnimeFactory::isBGLoading(b));
    // The exact count also shows that the second area added nothing and that the failed attempts
    // left no children behind.
    EXPECT_EQ(b->numChildren(), FlipAnimeFactory::MAX_TILES) << "a tiled area is capped";
}


// Descriptions and pictures fetched by web address from a fake server: they arrive and are
// built; a missing one, or an address of another kind, is refused and its background released.
TEST_F(BackgroundScreen, ADescriptionAndAPictureFetchedByAddressArriveAndFailuresRelease) {
    const auto png = testpaths::scratchDir("background_fetch") / "star.png";
    rt::draw::ImageCodec::savePng(rt::draw::BitmapData(16, 8, true, 0xFFFFE040), png);
    // Reads the file back as raw bytes, so the server hands out a real PNG. The handler below
    // refers to this string, which is declared before the server and so outlives it.
    const std::string pngBytes = [&] {
        std::ifstream in(png, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    testsupport::FakeHttpServer server;
    server.server().Get("/sky.xml", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("<bg><fill width='40' height='30' color='0x203060'/></bg>", "text/xml");
    });
    server.server().Get("/broken.xml", [](const httplib::Request&, httplib::Response& r) { r.set_content("<bg><fill", "text/xml"); });
    server.server().Get("/star.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(pngBytes, "image/png"); });
    server.start();
    std::vector<std::string> traces;
    rt::app::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    // Replies come over a real socket, so steps alone are not enough: each round also sleeps 4 ms,
    // up to 500 rounds or about two seconds of sleep. The last done() makes a timeout come back as
    // false.
    const auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return done();
    };
    const auto traced = [&](const std::string& text) { return std::find(traces.begin(), traces.end(), text) != traces.end(); };

    auto sky = base();
    FlipAnimeFactory::createBGFromUrl(sky, server.url("/sky.xml"));
    EXPECT_TRUE(FlipAnimeFactory::isBGLoading(sky)) << "loading while it is fetched";
    ASSERT_TRUE(until([&] { return !FlipAnimeFactory::isBGLoading(sky); }));
    ASSERT_EQ(sky->numChildren(), 1);
    EXPECT_DOUBLE_EQ(sky->getChildAt(0)->width(), 40);

    // A base for each kind of failure: an address the server does not know, a description cut
    // short, and a file address.
    auto missing = base(), broken = base(), local = base();
    FlipAnimeFactory::createBGFromUrl(missing, server.url("/none.xml"));
    FlipAnimeFactory::createBGFromUrl(broken, server.url("/broken.xml"));
    FlipAnimeFactory::createBGFromUrl(local, "file:///etc/hostname");
    EXPECT_FALSE(FlipAnimeFactory::isBGLoading(local)) << "refused at once";
    // The two fetched ones fail in no fixed order, so the wait is for the total to reach zero.
    ASSERT_TRUE(until([&] { return FlipAnimeFactory::BGLoadingCount() == 0; }));
    EXPECT_EQ(missing->numChildren(), 0);
    EXPECT_EQ(broken->numChildren(), 0);
    // Three backgrounds failed, but exactly two of them leave this line.
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "can not load xml file"), 2);

    FlipAnime star, lost;
    int failures = 0;
    // Set before either load starts, so that no failure is missed. Both of this animation's frames
    // are meant to fail, hence the wait for two.
    lost.onLoadFailed = [&](FlipAnime&) { ++failures; };
    star.add().loadFromUrl(server.url("/star.png"));
    lost.add().loadFromUrl(server.url("/lost.png"));
    lost.add().loadFromUrl("file:///etc/hostname");
    EXPECT_TRUE(star.loading());
    ASSERT_TRUE(until([&] { return !star.loading() && failures == 2; }));
    ASSERT_TRUE(star.getFrame(0).bitmapData);
    EXPECT_EQ(star.getFrame(0).width(), 16);
    // The colour comes back unchanged, alpha included, after encoding, transfer and decoding.
    EXPECT_EQ(star.getFrame(0).bitmapData->getPixel32(3, 3), 0xFFFFE040u);
    // A failed fetch and a refused address are traced in the same form, with the full address in
    // brackets.
    EXPECT_TRUE(traced("can not load a picture[" + server.url("/lost.png") + "]"));
    EXPECT_TRUE(traced("can not load a picture[file:///etc/hostname]"));
    // The sink refers to the local list of lines, which ends with this test.
    rt::app::setTraceSink(nullptr);
}

}
