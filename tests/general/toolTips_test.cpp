/*
 * Exercises the toolTips box on a running scene: its markup, its cut to a line limit, its width,
 * its movement after the pointer and its drawn colours. setToolTips lays the text out in a field
 * and shows the box, harness steps let it glide, and delToolTips takes it away. The text checks
 * read the field's plain text, so a position found there also serves to ask for the format at that
 * place. The last test feeds in markup that RoomViewer builds from an item.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "general/toolTips.h"
#include "room/RoomItem.h"
#include "room/RoomViewer.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The box is 95 % opaque: its colours show within a few steps of what was asked.
bool near(uint32_t argb, uint32_t rgb) {
    // Compares blue, green and red in turn and leaves the alpha byte out.
    for (int shift : {0, 8, 16}) {
        const int a = int((argb >> shift) & 0xFF), b = int((rgb >> shift) & 0xFF);
        if (std::abs(a - b) > 12) return false;
    }
    return true;
}

// A tooltip over a running 360 × 640 scene; the pointer is the last touch.
class ToolTipsTest : public ::testing::Test {
protected:
    // The scene is built from the harness, so the harness must be declared before it. root is
    // declared after the scene but is ready here, since members are built before the constructor's
    // body runs.
    ToolTipsTest() : scene(harness.app()) { scene.start(root); }

    void pointAt(float x, float y) { harness.tap(x, y); }

    testsupport::Harness harness;
    rt::gpu::Scene scene;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
};

TEST_F(ToolTipsTest, LineSpacingOnlyForTextsWithLineBreaks) {
    toolTips tip(harness.app());
    tip.setToolTips("one line");
    // The fallback of -1 tells an unset leading apart from one set to 0.
    EXPECT_EQ(tip.field().defaultTextFormat().leading.value_or(-1), 0);
    tip.setToolTips("two\nlines");
    EXPECT_EQ(tip.field().defaultTextFormat().leading.value_or(-1), 4);
    EXPECT_NE(tip.field().text().find("two\nlines"), std::string::npos);
}

TEST_F(ToolTipsTest, TheTextIsShownAsMarkupAndItsEntitiesAsCharacters) {
    toolTips tip(harness.app());
    tip.setToolTips("<b>Item</b> &amp; <font size=\"20\">big</font> &lt;b&gt;");
    const std::string text = tip.field().text();
    const auto item = text.find("Item & big <b>");
    ASSERT_NE(item, std::string::npos) << text;
    EXPECT_TRUE(tip.field().getTextFormat(int(item)).bold.value_or(false));
    EXPECT_EQ(tip.field().getTextFormat(int(text.find("big"))).size.value_or(0), 20);
    EXPECT_FALSE(tip.field().getTextFormat(int(text.find("<b>"))).bold.value_or(false)) << "an escaped tag is text";
    EXPECT_EQ(tip.field().numLines(), 3) << "spacer, the text on one line, spacer";
}

TEST_F(ToolTipsTest, ALongTextIsCutToTenLinesEndingInAnEllipsis) {
    toolTips tip(harness.app());
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    tip.setToolTips(text);
    const std::string shown = tip.field().text();
    EXPECT_LE(tip.field().numLines(), toolTips::MAX_LINES);
    // The words contain no dots, so the first "..." is the ellipsis added by the cut.
    const auto cut = shown.find("...");
    ASSERT_NE(cut, std::string::npos);
    // What lies between the leading spacer and the ellipsis, which must be an unchanged beginning
    // of the input.
    const std::string kept = shown.substr(shown.find_first_not_of(" \n"), cut - shown.find_first_not_of(" \n"));
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << kept;
    // One more character would not fit: the cut is the longest that does.
    toolTips longer(harness.app());
    // The kept text plus one more character and the ellipsis. If this text fitted, the first cut
    // would have been shorter than necessary.
    const std::string oneMore = text.substr(0, kept.size() + 1) + "...";
    longer.setToolTips(oneMore);
    EXPECT_EQ(longer.field().text().find(oneMore), std::string::npos) << "it too had to be cut";

    // Characters are cut whole: a Japanese text never ends in half a character.
    std::string japanese;
    // This character takes three bytes in UTF-8, so a cut that counted bytes could split it.
    // Finding it whole right before the ellipsis shows that the cut fell between characters.
    for (int i = 0; i < 400; ++i) japanese += "あ";
    tip.setToolTips(japanese);
    EXPECT_LE(tip.field().numLines(), toolTips::MAX_LINES);
    const std::string jshown = tip.field().text();
    EXPECT_NE(jshown.find("あ..."), std::string::npos);
}

TEST_F(ToolTipsTest, WidthIsFixedOrFollowsTheLongestLine) {
    toolTips fixed(harness.app());
    fixed.setToolTips("short");
    EXPECT_EQ(fixed.field().fieldWidth(), toolTips::FIXED_WIDTH);
    toolTips fitted(harness.app(), true);
    fitted.setToolTips("short\na somewhat longer line");
    EXPECT_LT(fitted.field().fieldWidth(), 200);
    // The field is as wide as its longest line plus a gutter on either side.
    EXPECT_NEAR(fitted.field().fieldWidth(), fitted.field().textWidth() + 2 * rt::draw::TextField::GUTTER, 1);
}

TEST_F(ToolTipsTest, TheBoxGlidesAfterThePointerAndStaysOnTheStage) {
    toolTips tip(harness.app());
    pointAt(340, 100);   // near the right edge, in the upper half
    tip.setToolTips("Hello");
    EXPECT_EQ(tip.x(), 340) << "a first showing starts at the pointer";
    EXPECT_EQ(tip.y(), 100);
    ASSERT_TRUE(tip.image());
    EXPECT_EQ(tip.image()->parent(), scene.stage());
    harness.step();
    // The goal is 60, because a box 300 wide must end at the stage's right edge of 360. One frame
    // covers a quarter of the 280 px between: 340 - 70 = 270.
    EXPECT_NEAR(tip.x(), 340 + (60 - 340) / 4.0, 1e-9) << "a quarter of the way each frame";
    // Each frame leaves three quarters of the gap, 280, 210, 157.5 and so on, so it takes many
    // frames to come within the tolerance.
    harness.step(16, 80);
    EXPECT_NEAR(tip.x(), 360 - 300, 1e-6) << "kept inside the stage";
    EXPECT_NEAR(tip.y(), 150, 1e-6) << "its top 50 px below the pointer";

    pointAt(100, 500);   // lower half: its bottom 50 px above the pointer
    // Puts the box at its goal at once, with no frames in between. In the lower half the box goes
    // above the pointer, so its bottom is at 500 - 50 = 450.
    tip.resetPosition();
    EXPECT_EQ(tip.x(), 0);
    EXPECT_DOUBLE_EQ(tip.y() + tip.field().fieldHeight(), 450);

    tip.delToolTips();
    EXPECT_FALSE(tip.image());
    EXPECT_FALSE(tip.following());
    // The pointer moves while the box is hidden, so a box that started at the pointer again would
    // show x = 200 and not 0.
    pointAt(200, 100);
    tip.setToolTips("Again");
    EXPECT_EQ(tip.x(), 0) << "a later showing starts from the last place";
    EXPECT_TRUE(tip.following());
}

TEST_F(ToolTipsTest, ScreenshotShowsTheBoxBelowThePointer) {
    // Fills the stage with one known colour, so a pixel outside the box can be told from one
    // inside.
    root->addChild(std::make_shared<rt::gpu::Quad>(360, 640, 0x2E7D32));
    toolTips tip(harness.app());
    pointAt(120, 200);
    tip.setToolTips("<b>Golden Crown</b>\nA rare item: &lt;shine&gt; &amp; glow");
    // Skips the glide; otherwise the picture would catch the box on its way.
    tip.resetPosition();
    harness.step();
    const auto shot = harness.screenshot();
    harness.saveScreenshot(testpaths::scratchDir("tooltips") / "tooltip.png");
    // The border at the box's top-left, its background inside, the table beside it.
    const int left = int(tip.x()), top = int(tip.y());
    // Five pixels below the top edge lies the background, the leftmost column is the border, and
    // five pixels above the top the green still shows.
    EXPECT_TRUE(near(shot.getPixel32(left + 20, top + 5), 0x738CCD)) << std::hex << shot.getPixel32(left + 20, top + 5);
    EXPECT_TRUE(near(shot.getPixel32(left, top + 10), 0x2E4580)) << std::hex << shot.getPixel32(left, top + 10);
    EXPECT_TRUE(near(shot.getPixel32(left + 20, top - 5), 0x2E7D32));
}


// An item's tooltip from the room: the portal's texts appear as they are, in the item layout's
// formats, the name bold; they never become markup of their own.
TEST_F(ToolTipsTest, AnItemTooltipShowsThePortalTextsInItsLayout) {
    // Each text holds characters that mean something in markup, so a text passed on unescaped
    // would lose its tags or change the format.
    RoomItem item;
    item.itemName = "<b>Crown</b> & co";
    item.authorName = "Ann <font size=\"60\">";
    item.itemNote = "Shines <br> at night";
    toolTips tip(harness.app());
    // setToolTips reads its input as markup, so the tags can appear as plain text only if
    // itemTipHtml has escaped them.
    tip.setToolTips(RoomViewer::itemTipHtml(item));
    const std::string text = tip.field().text();
    const auto name = text.find("<b>Crown</b> & co");
    ASSERT_NE(name, std::string::npos) << text;
    EXPECT_NE(text.find("by Ann <font size=\"60\">"), std::string::npos) << text;
    EXPECT_NE(text.find("Shines <br> at night"), std::string::npos) << text;
    EXPECT_TRUE(tip.field().getTextFormat(int(name)).bold.value_or(false)) << "the name is bold";
    EXPECT_FALSE(tip.field().getTextFormat(int(text.find("Shines"))).bold.value_or(false));
    // The author's text asks for size 60; 12 is the layout's own size.
    EXPECT_EQ(tip.field().getTextFormat(int(text.find("by Ann"))).size.value_or(0), 12) << "the author's text sets no size";
    EXPECT_TRUE(tip.image()) << "the box is shown";

    std::string note;
    // Eighty words overrun the line limit, so the cut falls in the note, after the name, whose
    // bold format must survive it.
    for (int i = 0; i < 80; ++i) note += "word" + std::to_string(i) + " ";
    item.itemNote = note;
    tip.setToolTips(RoomViewer::itemTipHtml(item));
    EXPECT_LE(tip.field().numLines(), toolTips::MAX_LINES);
    EXPECT_NE(tip.field().text().find("..."), std::string::npos);
    EXPECT_TRUE(tip.field().getTextFormat(int(tip.field().text().find("<b>Crown"))).bold.value_or(false))
        << "a cut note keeps the name's format";
}

}
