/*
 * Checks a placed item apart from the full application: its name, its selection ring, its tooltip
 * markup and its pointer traces. A small fixture picture is loaded into a RoomItem, and the ring
 * is then read back pixel by pixel from the sprite that the item adds to its parent. The blink is
 * driven by advancing the shared juggler by hand, so no real time passes. The tooltip and trace
 * tests need no picture and set the item's texts directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/ItemBitmap.h"
#include "room/RoomItem.h"
#include "room/RoomViewer.h"
#include "rt/app/Application.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

// A 6 by 5 item whose one material is a plus sign of colour 0 centred at (2, 2).
std::shared_ptr<ItemBitmap> plusItem() {
    ItemWriter::Item spec;
    spec.width = 6;
    spec.height = 5;
    spec.palettes = {{{200, 10, 10}}};
    spec.alphas = {255};
    // Index 0 draws and 255 leaves a pixel empty, which makes a plus in a 3 by 3 cell. Placed at
    // (1, 1), the cell has its centre at (2, 2).
    spec.bank = {{3, 3, {255, 0, 255, 0, 0, 0, 255, 0, 255}}};
    spec.materials = {{{"", true, 0, 1, 1}}};
    spec.sequences[0].frames = {ItemWriter::Frame(0, true, 0, 100)};
    spec.settings["Name"] = "one<BR>two<BR>three";
    auto item = std::make_shared<ItemBitmap>();
    EXPECT_TRUE(item->loadFrom(ItemWriter::keys(spec))) << item->lastError;
    return item;
}

TEST(RoomItem, NamesBreakAtEachBrAndTheSelectionRingHugsThePicture) {
    auto room = std::make_shared<rt::gpu::Sprite>();
    auto item = std::make_shared<RoomItem>();
    room->addChild(item);
    item->setX(10);
    item->setY(20);
    item->loadFrom(plusItem());
    EXPECT_EQ(item->itemName, "one\ntwo\nthree");
    ASSERT_NE(item->curBitmap, nullptr);

    item->setShowSelectedFrame(true);
    item->setShowSelectedFrame(true);
    ASSERT_EQ(room->numChildren(), 2) << "one ring, however often it is asked for";
    auto ring = std::dynamic_pointer_cast<rt::gpu::Sprite>(room->getChildAt(1));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->x(), 9);    // one pixel up and left of the picture, which starts at the canvas origin
    EXPECT_EQ(ring->y(), 19);
    auto image = std::dynamic_pointer_cast<rt::gpu::Image>(ring->getChildAt(0));
    ASSERT_NE(image, nullptr);
    const rt::draw::BitmapData& pixels = image->texture()->bitmapData();
    // The 6 by 5 canvas grows by one pixel on each side: 6 + 2 = 8 and 5 + 2 = 7.
    EXPECT_EQ(pixels.width(), 8);
    EXPECT_EQ(pixels.height(), 7);
    // The plus covers (2, 1), (1..3, 2) and (2, 3) of the canvas: (3, 2), (2..4, 3) and (3, 4)
    // of the ring, which is one pixel larger on each side.
    auto on = [&](int x, int y) { return (pixels.getPixel32(x, y) >> 24) == 0xFF; };
    EXPECT_FALSE(on(3, 3)) << "the picture itself";
    EXPECT_FALSE(on(3, 2)) << "the top arm";
    // Ring pixel (3, 1) is canvas pixel (2, 0), which is empty and touches the arm at (2, 1), so
    // it belongs to the outline.
    EXPECT_TRUE(on(3, 1)) << "just above the top arm";
    EXPECT_TRUE(on(2, 2)) << "beside the top arm, diagonal to the picture";
    EXPECT_TRUE(on(1, 3)) << "left of the left arm";
    EXPECT_FALSE(on(0, 3)) << "two pixels away";
    EXPECT_FALSE(on(7, 6));
    EXPECT_EQ(image->color(), RoomItem::SELECTED_COLOR1);
    // One blink interval on the main juggler is enough to switch the tint; the ring's texture is
    // not looked at again.
    rt::tween::Juggler::main().advance(RoomItem::SELECTED_BLINK_SECONDS);
    EXPECT_EQ(image->color(), RoomItem::SELECTED_COLOR2);

    item->finalize();
    EXPECT_EQ(room->numChildren(), 1) << "finalize removes the ring";
    EXPECT_FALSE(item->showSelectedFrame());
    room->removeChild(item);
}

// The ring is added as a sibling of the item, so without a parent the request is dropped and the
// flag stays false.
TEST(RoomItem, SelectionRingNeedsAContainer) {
    auto item = std::make_shared<RoomItem>();
    item->loadFrom(plusItem());
    item->setShowSelectedFrame(true);
    EXPECT_FALSE(item->showSelectedFrame());
    item->finalize();
}

TEST(RoomItem, TooltipsShowThePortalsTextsAsText) {
    RoomItem item;
    item.itemName = "<i>Bold</i> & \"quoted\"";
    item.authorName = "</b><script>x</script>";
    item.itemNote = "a < b";
    const std::string html = RoomViewer::itemTipHtml(item);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    // The ampersand of the name is escaped once, and those of the new entities are not escaped
    // again; a wrong order of replacements would give &amp;lt; here.
    EXPECT_NE(html.find("&lt;i&gt;Bold&lt;/i&gt; &amp;"), std::string::npos) << html;
    EXPECT_NE(html.find("a &lt; b"), std::string::npos) << html;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(html.rfind("<b>", 0), 0u) << "the name in bold, then the author";
}

}

namespace {

TEST(RoomItem, PointerOverAndOutTraceTheItemsName) {
    std::vector<std::string> traces;
    rt::app::setTraceSink([&traces](const std::string& line) { traces.push_back(line); });
    RoomItem item;
    item.itemName = "Crown";
    rt::gpu::Event over("mouseOver"), out("mouseOut");
    item.onMouseOver(over);
    item.onMouseOut(out);
    // The sink holds a reference to the local traces, so it must be gone before the test returns.
    rt::app::setTraceSink(nullptr);
    EXPECT_EQ(traces, (std::vector<std::string>{"Crownover", "Crownout"}));
}

}  // namespace
