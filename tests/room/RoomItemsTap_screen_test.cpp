// The real application with placed items from a room element: one item plays a frame script
// that emits sparkles, and taps on the items are hit-tested by the pictures' opacity.
#include <gtest/gtest.h>

#include <any>

#include "Main.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GpuSprite.h"
#include "game/QuorvaneEvent.h"
#include "item/objframe/GenObj.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/xml/Document.h"
#include "room/RoomViewer.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"
#include "support/TestPaths.h"

namespace {

using testsupport::ItemWriter;

// One entry per event in each of the three lists, so the same index in types, hits and at
// describes the same tap.
struct Taps {
    std::vector<std::string> types;
    std::vector<std::vector<std::shared_ptr<RoomItem>>> hits;
    std::vector<std::pair<double, double>> at;
};

TEST(RoomItemsTapScreen, SparklesPlayAndTapsHitTheTopmostItemsImageRectangle) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                        testpaths::scratchDir("room_taps_home")));
    const std::string savedServer = GameSetting::serverURL;
    // With no server address the items come only from the records loaded below. The setting is
    // static and outlives this test, so the saved value is put back at the end.
    GameSetting::serverURL = "";
    testsupport::Harness harness(360, 640);
    Main main(harness.app());
    harness.step(16, 40);
    harness.back();   // the game's first-start dialog would take the taps
    harness.step(16, 30);
    ASSERT_TRUE(GameScreen::gpuBase);

    auto room = std::make_shared<RoomViewer>();
    room->setBGColor(360, 640, 0x1E2A38, 1);
    GameScreen::gpuBase->addChild(room);
    EXPECT_EQ(room->loadItemFromString(ItemWriter::record(ItemWriter::sample(40, 32), 101)), "");
    EXPECT_EQ(room->loadItemFromString(ItemWriter::record(ItemWriter::sparklingSample(), 102)), "");
    const rt::xml::Document doc = rt::xml::Document::parse(
        "<Room><Item Name=\"box\" X=\"40\" Y=\"100\" ID=\"7\">101</Item>"
        "<Item Name=\"cover\" X=\"60\" Y=\"110\" Flip=\"true\">101</Item>"
        "<Item Name=\"spark\" X=\"200\" Y=\"300\" Color=\"1\">102</Item></Room>");
    room->loadFromXml(doc.root());
    ASSERT_EQ(room->length(), 3);
    auto box = room->findFromPosId(7), cover = room->findFromIdName("cover"), spark = room->findMatchIdName("^sp");
    ASSERT_TRUE(box && cover && spark);
    EXPECT_FALSE(cover->hFlip()) << "only \"1\" mirrors";
    // The cover is left unclickable on purpose: it still stops a tap from reaching the box, and
    // that tap is then reported as a miss.
    box->clickable = true;
    spark->clickable = true;

    Taps taps;
    for (const char* type : {"getitem", "miss"})
        room->addEventListener(type, [&taps](rt::gpu::Event& e) {
            auto& q = static_cast<QuorvaneEvent&>(e);
            taps.types.push_back(q.type());
            // The hit list and the position are stored outside the event, since they are examined
            // only after all the taps are done.
            taps.hits.push_back(q.objectAs<std::vector<std::shared_ptr<RoomItem>>>());
            taps.at.emplace_back(q.xInRoom, q.yInRoom);
        });

    harness.step(16, 90);   // about 1.5 s: sparkles rise and fade
    ASSERT_NE(spark->generator(), nullptr);
    EXPECT_GT(spark->generator()->objectLength(), 5);
    EXPECT_LE(spark->generator()->objectLength(), 30);
    harness.saveScreenshot(testpaths::scratchDir("room_taps") / "room_sparkles.png");
    const rt::draw::BitmapData shot = harness.screenshot();
    // Every sparkle still mostly opaque shows its light square where its sprite stands.
    int checked = 0;
    for (int i = 0; i < spark->generator()->objectLength(); ++i) {
        const GenObj& o = spark->generator()->getObject(i);
        // A fading sparkle blends with the background and would not show the exact colour, so only
        // those with an alpha of 250 or more are compared.
        if (o.curAlpha() < 250 || !o.control || o.control->numChildren() == 0) continue;
        // The spark lies at the frame's centre, which the object's position marks.
        const rt::gpu::Point p = o.control->localToGlobal({0.5, 0.5});
        EXPECT_EQ(shot.getPixel32(int(p.x), int(p.y)) & 0xFFFFFF, 0xFFE6C8u) << "the red palette's highlight";
        ++checked;
    }
    // Guards against a loop that skipped every sparkle and so proved nothing.
    EXPECT_GT(checked, 0);

    // Taps, in screen pixels: the box's body, the cover lying over the box, the box's
    // transparent corner (inside its image's rectangle, so a hit), a drag of 4 pixels, and the
    // sparkling item.
    const rt::gpu::Point boxImage = box->curBitmap->localToGlobal({0, 0});
    harness.tap(float(boxImage.x + 6), float(boxImage.y + 6));
    // The box stands at (40, 100) and the cover at (60, 110). The first tap, 6 pixels in, meets
    // the box alone; this one is at (70, 120), which is 10 pixels inside the cover on both axes.
    harness.tap(float(boxImage.x + 30), float(boxImage.y + 20));
    harness.tap(float(boxImage.x + 0.5), float(boxImage.y + 0.5));
    // Moving 4 pixels between touch and release makes this a drag, which reports neither a hit nor
    // a miss.
    harness.touchBegin(0, float(boxImage.x + 6), float(boxImage.y + 6));
    harness.touchMove(0, float(boxImage.x + 10), float(boxImage.y + 6));
    harness.touchEnd(0, float(boxImage.x + 10), float(boxImage.y + 6));
    const rt::gpu::Point sparkImage = spark->curBitmap->localToGlobal({0, 0});
    harness.tap(float(sparkImage.x + 10), float(sparkImage.y + 10));
    harness.step(16, 2);

    // Five gestures give four events: box, cover, corner and spark. The drag adds none, so index 3
    // belongs to the sparkling item.
    ASSERT_EQ(taps.types, (std::vector<std::string>{"getitem", "miss", "getitem", "getitem"}));
    ASSERT_EQ(taps.hits[0].size(), 1u);
    EXPECT_EQ(taps.hits[0][0], box);
    ASSERT_EQ(taps.hits[2].size(), 1u);
    EXPECT_EQ(taps.hits[2][0], box);
    EXPECT_TRUE(taps.hits[1].empty()) << "the opaque cover hides the clickable box below it";
    EXPECT_EQ(taps.hits[3][0], spark);
    EXPECT_NEAR(taps.at[0].first, boxImage.x + 6, 0.01);
    // getItemAtPos returns the cover although it is not clickable; whether a tap counts as a hit
    // is settled separately from what lies on top.
    EXPECT_EQ(room->getItemAtPos({boxImage.x + 30, boxImage.y + 20}), cover);
    cover->gameMouseEnabled = false;
    // With the last argument true, an item whose gameMouseEnabled is off is passed over, and the
    // search goes on to the box below it.
    EXPECT_EQ(room->getItemAtPos({boxImage.x + 30, boxImage.y + 20}, 64, true), box);
    room->bringItemToFront(box);
    room->updateItemOrder();
    // Later items lie above earlier ones, so the front item of three has index 2. The same point
    // that gave the cover before now gives the box without any extra arguments.
    EXPECT_EQ(&room->getItem(2), box.get()) << "raised above the others, it is hit first";
    EXPECT_EQ(room->getItemAtPos({boxImage.x + 30, boxImage.y + 20}), box);
    // Removing null changes nothing: the length falls from 3 to 2 through the cover alone.
    room->removeItem(nullptr);
    room->removeItem(cover);
    EXPECT_EQ(room->length(), 2);
    EXPECT_EQ(room->listupFromIdName("box").size(), 1u);

    // The room is taken off the stage before it is disposed, so no later frame draws it.
    GameScreen::gpuBase->removeChild(room);
    room->dispose();
    GameSetting::serverURL = savedServer;
    harness.deactivate();
}

}
