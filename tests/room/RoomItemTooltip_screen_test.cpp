// The real application's room with an item placed on it: a finger on the item shows its tooltip
// box with the portal's texts as written, and dragging the finger hides it.
#include <gtest/gtest.h>

#include "Main.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GpuSprite.h"
#include "game/ScrBase.h"
#include "general/toolTips.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Image.h"
#include "rt/xml/Document.h"
#include "room/RoomItem.h"
#include "room/RoomViewer.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"
#include "support/TestPaths.h"

namespace {

using testsupport::ItemWriter;

TEST(RoomItemTooltipScreen, ThePointerOnAnItemShowsItsTextsInTheTooltipBox) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                        testpaths::scratchDir("room_tip_home")));
    const std::string savedServer = GameSetting::serverURL;
    GameSetting::serverURL = "";
    testsupport::Harness harness(360, 640);
    Main main(harness.app());
    harness.step(16, 40);
    harness.back();   // the game's first-start dialog would take the touches
    harness.step(16, 30);
    ASSERT_TRUE(GameScreen::roomViewer && GameScreen::scrBase && GameScreen::scrBase->itemToolTip);

    RoomViewer& room = *GameScreen::roomViewer;
    EXPECT_FALSE(room.showItemTip()) << "this game keeps item tips off";
    room.setShowItemTip(true);   // as a game with tips does
    ASSERT_EQ(room.loadItemFromString(ItemWriter::record(ItemWriter::sample(80, 64), 101, "Ann <i>&amp;</i> Bo")), "");
    const rt::xml::Document doc =
        rt::xml::Document::parse("<Room><Item Name=\"crown\" X=\"140\" Y=\"560\">101</Item></Room>");
    room.loadFromXml(doc.root());
    ASSERT_EQ(room.length(), 1);
    RoomItem& crown = room.getItem(0);
    crown.itemName = "Crown <b>of</b> Kings";
    crown.authorName = "Ann <i>&amp;</i> Bo";
    crown.itemNote = "Worn by the <font size=\"40\">king</font> of spades.";
    harness.step(16, 2);

    const auto& tip = *GameScreen::scrBase->itemToolTip;
    const rt::gpu::Point image = crown.curBitmap->localToGlobal({0, 0});
    harness.touchBegin(0, float(image.x + 20), float(image.y + 20));
    harness.step(16, 30);   // the box glides to its place
    harness.saveScreenshot(testpaths::scratchDir("room_tip") / "item_tooltip.png");
    ASSERT_TRUE(tip.image()) << "the box shows";
    const std::string text = tip.field().text();
    EXPECT_NE(text.find("Crown <b>of</b> Kings"), std::string::npos) << text;
    EXPECT_NE(text.find("by Ann <i>&amp;</i> Bo"), std::string::npos) << text;
    EXPECT_NE(text.find("Worn by the <font size=\"40\">king</font> of spades."), std::string::npos) << text;
    const auto shot = harness.screenshot();
    // The box's blue, nearly opaque over the table, where it stands.
    const uint32_t inside = shot.getPixel32(int(tip.x()) + 20, int(tip.y()) + 4);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((inside >> shift) & 0xFF), int((0x738CCDu >> shift) & 0xFF), 20) << std::hex << inside;

    harness.touchMove(0, float(image.x + 30), float(image.y + 20));
    EXPECT_FALSE(tip.image()) << "a drag hides the box";
    harness.touchEnd(0, float(image.x + 30), float(image.y + 20));
    harness.tap(10, 10);
    EXPECT_FALSE(tip.image()) << "a tap beside the item shows none";
    GameSetting::serverURL = savedServer;
    harness.deactivate();
}

}
