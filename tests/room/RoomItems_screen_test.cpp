// The real application with a room of placed items from fixture records laid over it: the
// pictures land where their placements say, through their palettes, mirrored where asked.
#include <gtest/gtest.h>

#include "Main.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GpuSprite.h"
#include "general/KeyArray.h"
#include "item/ItemBitmap.h"
#include "rt/fs/Directories.h"
#include "room/RoomViewer.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"
#include "support/TestPaths.h"

namespace {

using testsupport::ItemWriter;

uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

TEST(RoomItemsScreen, PlacedItemsShowTheirPicturesWherePlaced) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                        testpaths::scratchDir("room_items_home")));
    const std::string savedServer = GameSetting::serverURL;
    GameSetting::serverURL = "";   // the records below are all there is; nothing is fetched
    testsupport::Harness harness(360, 640);
    Main main(harness.app());
    harness.step(16, 40);
    ASSERT_TRUE(GameScreen::gpuBase);

    auto room = std::make_shared<RoomViewer>();
    room->setBGColor(180, 200, 0x1E2A38, 1);
    room->setScaleX(2);
    room->setScaleY(2);
    GameScreen::gpuBase->addChild(room);
    KeyArray placements;
    placements.loadFrom("ver=20120326\n"
                        "i0=101,10,10,0,0,0\n"      // front, palette 0
                        "i1=101,60,10,0,1,1\n"      // mirrored, the red palette
                        "i2=102,110,10,1,0,0\n"     // a character item, back side
                        "i3=103,10,80,0,0,0\n"      // a record that fails: shows nothing
                        "i4=101,60,80,1,0,1\n");
    ASSERT_TRUE(room->loadFrom(placements));
    EXPECT_EQ(room->loadItemFromString(ItemWriter::record(ItemWriter::sample(40, 32), 101)), "");
    EXPECT_EQ(room->loadItemFromString(ItemWriter::record(ItemWriter::sample(50, 60, ItemBitmap::ICON_TYPE_CHARA), 102)), "");
    ItemWriter::Item broken = ItemWriter::sample();
    broken.settings["Colors"] = "300";
    EXPECT_EQ(room->loadItemFromString(ItemWriter::record(broken, 103)), "colors is out of range");
    harness.step(16, 3);
    harness.saveScreenshot(testpaths::scratchDir("room_items") / "room_items.png");
    const rt::draw::BitmapData shot = harness.screenshot();

    // Item 101 is 40 by 32 with its 36 by 28 box at (2, 2); the room doubles everything. The
    // box's left half is the body colour, its right half the shade, with a light band near the top.
    auto at = [&](double roomX, double roomY) { return rgb(shot.getPixel32(int(roomX * 2 + 1), int(roomY * 2 + 1))); };
    EXPECT_EQ(at(10 + 2 + 5, 10 + 2 + 10), 0x5AA0E6u) << "front, palette 0: body";
    EXPECT_EQ(at(10 + 2 + 30, 10 + 2 + 10), 0x3264AAu) << "front, palette 0: shade on the right";
    EXPECT_EQ(at(10 + 2 + 10, 10 + 2 + 2.5), 0xFAFAFAu) << "the light band";
    EXPECT_EQ(at(60 + 2 + 5, 10 + 2 + 10), 0xAA2828u) << "mirrored, palette 1: the shade is on the left";
    EXPECT_EQ(at(60 + 2 + 30, 10 + 2 + 10), 0xE65046u) << "mirrored, palette 1: body on the right";
    EXPECT_EQ(at(10 + 20, 80 + 16), 0x1E2A38u) << "the failed record's item shows nothing";
    EXPECT_EQ(at(10 + 1, 10 + 1), 0x1E2A38u) << "the picture's transparent corner shows the room";
    EXPECT_EQ(at(110 + 2 + 5, 10 + 2 + 10), 0x5AA0E6u) << "the character item's back";

    GameScreen::gpuBase->removeChild(room);
    room->dispose();
    GameSetting::serverURL = savedServer;
    harness.deactivate();
}

}
