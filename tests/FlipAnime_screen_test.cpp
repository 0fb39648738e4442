// Flip-books in the real application: their own clock and timing, single plays that hide or
// remove themselves, mirroring, and frames taken from an animation-frame stream and from an
// item's sequence, shown side by side.
#include <gtest/gtest.h>

#include "FlipAnime.h"
#include "Main.h"
#include "anime/AnimeFrameList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GpuSprite.h"
#include "item/ItemBitmap.h"
#include "item/ItemStream.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Texture.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"
#include "support/TestPaths.h"

namespace {

using testsupport::ItemWriter;

// Member order matters: main is built from harness.app(), so harness must be declared first and is
// destroyed last. Both exist before SetUp runs.
struct FlipAnimeScreen : ::testing::Test {
    void SetUp() override {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("flipanime_home")));
        // Forty frames of 16 ms, 640 ms in all, carry the application through start-up. book()
        // needs gpuBase as its parent, so a null one ends the test here.
        harness.step(16, 40);
        ASSERT_TRUE(GameScreen::gpuBase);
    }
    void TearDown() override {
        // The source is static and would outlive the test that sets it, handing its pictures to
        // later tests.
        FlipAnimeFrame::pictureSource = nullptr;
        harness.deactivate();
    }
    // A flip-book on the stage with one solid frame per delay, colour i+1 for frame i.
    std::shared_ptr<FlipAnime> book(std::vector<int> delays, bool repeated) {
        auto anime = std::make_shared<FlipAnime>();
        for (size_t i = 0; i < delays.size(); ++i) {
            FlipAnimeFrame& f = anime->add();
            // The frame number sits in the low byte under full alpha, so frame 0 is filled with
            // 0xFF000001, the value the mirroring check reads back.
            f.takeBitmap(std::make_shared<rt::draw::BitmapData>(30, 10, true, 0xFF000000u | uint32_t(i + 1)), true);
            f.delay = delays[i];
        }
        anime->repeated = repeated;
        GameScreen::gpuBase->addChild(anime);
        return anime;
    }
    testsupport::Harness harness{360, 640};
    Main main{harness.app()};
};

TEST_F(FlipAnimeScreen, TimingSinglePlaysAndMirroring) {
    auto once = book({100, 200}, false);
    once->autoHide = true;
    once->play();
    // The steps probe both sides of each boundary: 99 ms leaves frame 0 up, 100 moves to frame 1,
    // 299 is still inside its 200 ms, and 300 ends the play on the last frame.
    harness.step(99);
    EXPECT_EQ(once->index(), 0);
    harness.step(1);
    EXPECT_EQ(once->index(), 1);
    harness.step(199);
    EXPECT_FALSE(once->finished());
    harness.step(1);
    EXPECT_TRUE(once->finished());
    EXPECT_EQ(once->index(), 1);
    EXPECT_FALSE(once->visible());
    ASSERT_TRUE(once->shownImage());

    auto removed = book({100}, false);
    removed->autoRemove = true;
    removed->play();
    harness.step(100);
    EXPECT_EQ(removed->parent(), nullptr);

    auto loop = book({100, 100, 100}, true);
    loop->play();
    harness.step(250);
    EXPECT_EQ(loop->index(), 2);
    // At 250 ms the book is 50 ms into frame 2. The capped 1000 ms add ten advances, twelve since
    // the start: index 0 after four passes of three frames.
    harness.step(2000);   // counts as one second
    EXPECT_EQ(loop->index(), (2 + 10) % 3);
    EXPECT_EQ(loop->playCount, 4);

    auto zero = book({0, 0}, true);
    zero->play();
    harness.step(16, 3);   // frames without time still move on, without holding the frame
    EXPECT_TRUE(zero->playing());

    auto mirrored = book({100}, true);
    mirrored->getFrame(0).x = 10;
    mirrored->play();
    mirrored->setHflip(true);
    // Mirroring turns about the book's origin, so a 30 wide picture at x 10 spans -40 to -10 and
    // its left edge becomes -(10 + 30).
    EXPECT_DOUBLE_EQ(mirrored->shownImage()->x(), -40);
    EXPECT_EQ(mirrored->getFrame(0).bitmapDataHFlip()->getPixel32(29, 0), 0xFF000001u);
    // Removing the only frame leaves nothing to show and passes the frame to the caller, who
    // finalizes it.
    auto kept = mirrored->remove(0);
    EXPECT_FALSE(mirrored->shownImage());
    kept->finalize();
}

TEST_F(FlipAnimeScreen, NamedPicturesLoadLaterOrFail) {
    auto still = FlipAnime::createStatic("none.png");
    EXPECT_TRUE(still->loading());
    harness.step(60);   // the load fails in its timer; the application carries on
    EXPECT_TRUE(still->loading());

    // A name reaches the source with a leading slash, so "pic.png" is asked for as "/pic.png";
    // other names get null.
    FlipAnimeFrame::pictureSource = [](const std::string& name) {
        return name == "/pic.png" ? std::make_shared<rt::draw::BitmapData>(8, 8, true, 0xFF00FF00) : nullptr;
    };
    int loaded = 0;
    auto pic = FlipAnime::createStatic("pic.png", 3, 4);
    // Set after createStatic and still in time, because the load runs from a timer during the next
    // step.
    pic->onFileLoaded = [&](FlipAnime&, FlipAnimeFrame&) { ++loaded; };
    harness.step(60);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(pic->loading());
    EXPECT_TRUE(pic->repeated);
    GameScreen::gpuBase->addChild(pic);
    pic->play();
    harness.step(5000);
    EXPECT_FALSE(pic->finished()) << "a still picture loops on its frame";
    pic->finalize();
    still->finalize();
}

TEST_F(FlipAnimeScreen, FramesFromAStreamAndFromAnItemSequence) {
    ItemWriter::AnimeStream s;
    s.repeatCount = 3;
    for (int i = 0; i < 3; ++i) {
        rt::draw::BitmapData pic(24, 24, true, 0x00000000);
        // Opaque discs of radius 6, 9 and 12 on a transparent ground, with red 0x40, 0x90 and 0xE0
        // by frame, so a screenshot tells which frame is up.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if ((x - 12) * (x - 12) + (y - 12) * (y - 12) < (6 + 3 * i) * (6 + 3 * i))
                    pic.setPixel32(x, y, 0xFF000000u | uint32_t(0x40 + 0x50 * i) << 16 | 0xA000u);
        ItemWriter::AnimeFrame f;
        f.delay = 200;
        f.picture = pic;
        f.withMask = true;
        s.frames.push_back(f);
    }
    const rt::codec::Bytes bytes = ItemWriter::animeStream(s);
    ItemStream stream(bytes);
    AnimeFrameList list;
    list.loadFromStream(stream);
    // A plain ground under the flip-book: the dealt table's cards and wallpaper would make the
    // masked-out pixels differ from their neighbours for reasons of their own.
    auto ground = std::make_shared<rt::gpu::Quad>(160, 160, 0x204060);
    // The ground covers 20 to 180 across and 180 to 340 down, enough to hold the 96 pixel wide
    // stream book at 60, 200 and the sample point just left of it.
    ground->setX(20);
    ground->setY(180);
    GameScreen::gpuBase->addChild(ground);
    auto fromStream = std::make_shared<FlipAnime>();
    fromStream->loadFromAnimeFrames(list);
    EXPECT_FALSE(fromStream->repeated) << "a repeat count of 3 plays once";
    fromStream->setX(60);
    fromStream->setY(200);
    fromStream->setScaleX(4);
    fromStream->setScaleY(4);
    GameScreen::gpuBase->addChild(fromStream);
    fromStream->play();

    auto item = std::make_shared<ItemBitmap>();
    ASSERT_TRUE(item->loadFrom(ItemWriter::keys(ItemWriter::sample(40, 32))));
    auto fromItem = std::make_shared<FlipAnime>();
    fromItem->loadFromItem(*item, -1, 1);
    ASSERT_EQ(fromItem->length(), 2);
    EXPECT_EQ(fromItem->getFrame(0).delay, 300);
    EXPECT_TRUE(fromItem->repeated);
    fromItem->setX(200);
    fromItem->setY(200);
    fromItem->setScaleX(3);
    fromItem->setScaleY(3);
    GameScreen::gpuBase->addChild(fromItem);
    fromItem->play();

    // 26 steps make 416 ms: 416 / 200 gives index 2 with 16 ms spent, and 416 / 300 gives index 1.
    harness.step(16, 26);   // about 420 ms: the stream's third frame, the item's second
    EXPECT_EQ(fromStream->index(), 2);
    EXPECT_EQ(fromItem->index(), 1);
    harness.saveScreenshot(testpaths::scratchDir("flipanime") / "flipbooks.png");
    const rt::draw::BitmapData shot = harness.screenshot();
    EXPECT_EQ(shot.getPixel32(60 + 12 * 4, 200 + 12 * 4) & 0xFFFFFF, 0xE0A000u) << "the stream's largest disc";
    // Picture pixel 1, 1 lies outside the disc, as 11 * 11 + 11 * 11 = 242 is not below 12 * 12 =
    // 144.
    EXPECT_EQ(shot.getPixel32(60 + 1 * 4, 200 + 1 * 4), shot.getPixel32(60 - 4, 200 + 1 * 4))
        << "masked out: the ground beside the flip-book shows";
    EXPECT_EQ(shot.getPixel32(200 + 3 * 6, 200 + 3 * 20) & 0xFFFFFF, 0xE65046u) << "the item's body, red palette";
    fromStream->finalize();
    fromItem->finalize();
}

}
