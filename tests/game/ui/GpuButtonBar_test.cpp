/*
 * Drives a segmented button bar on a test stage and checks its painting, selection and touch
 * handling. Setters only take effect in the picture when a frame runs, so the tests change the
 * bar, step a frame and then read pixels from its texture. The "resize" event stands in for a
 * count of repaints and "select" for a count of selections made by touch. The bar sits inside a
 * parent sprite whose touch counter shows whether a touch got past it. A last test draws bars in
 * two screen sizes and two languages and compares the segment colours on the screenshot.
 */
#include <gtest/gtest.h>

#include "game/GameScreen.h"
#include "game/ui/GpuButtonBar.h"
#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

class GpuButtonBarTest : public ::testing::Test {
protected:
    // The bar's origin is at 20, 100 on the stage, so a touch meant for x in the bar is sent at 20
    // + x.
    void SetUp() override {
        stage.root->addChild(list);
        list->addChild(bar);
        bar->setX(20);
        bar->setY(100);
    }
    // Three segments over a width of 300 give each 100 pixels: 0 to 100, 100 to 200 and 200 to
    // 300. The closing frame paints them, so a test starts with one "resize" already counted.
    void threeSegments(int selected = -1) {
        for (int i = 0; i < 3; ++i) bar->setItemText(i, std::to_string(i + 1));
        bar->setWidth(300);
        bar->setHeight(48);
        bar->setSelectedIndex(selected);
        stage.frame();
    }
    const rt::draw::BitmapData& pixels() const { return bar->baseImage()->texture()->bitmapData(); }
    // The selected segment's fill: dark green, whichever end of the gradient.
    bool selectionAt(int x, int y) const {
        // The pixel must be opaque, low in red, and greener than it is red by more than 0x30. With
        // red at 0x20, for example, green has to be above 0x50.
        const uint32_t p = pixels().getPixel32(x, y);
        return p >> 24 == 0xFF && (p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) > (p >> 16 & 0xFF) + 0x30;
    }

    WidgetStage stage;
    std::shared_ptr<rt::gpu::Sprite> list = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<GpuButtonBar> bar = GpuButtonBar::create();
    // The logs and the touch counter bind to the bar and the list, so they must stay declared
    // after them: members are initialised in the order of declaration.
    EventLog resized{*bar, "resize"};
    EventLog selected{*bar, "select"};
    widgettest::TouchBegins listTouches{*list};
};

// Two frames with nothing set leave the bar without an image. Texts, width, height and selection
// set together then cost one paint, and setting a value it already has costs none.
TEST_F(GpuButtonBarTest, NothingPaintsUntilSetThenOncePerFrameOfChanges) {
    stage.frame(2);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_FALSE(bar->baseImage());
    threeSegments(1);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(pixels().width(), 300);
    EXPECT_EQ(pixels().height(), 48);
    EXPECT_EQ(bar->getItemText(2), "3");
    stage.frame();
    EXPECT_EQ(resized.count(), 1);

    bar->setWidth(300);
    bar->setSelectedIndex(1);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);
}

struct Tap {
    float x;   // in the bar
    int segment;
};

// The values sit on the borders between segments: 99.5 still belongs to segment 0, while 100 is
// the first point of segment 1. The last value, 299.9, is just inside the right edge.
class GpuButtonBarTapTest : public GpuButtonBarTest, public ::testing::WithParamInterface<Tap> {};

TEST_P(GpuButtonBarTapTest, ATouchSelectsTheSegmentUnderIt) {
    threeSegments();
    // A stage y of 120 is 20 below the bar's top, inside its height of 48. The selection changes
    // on touch begin, with no release or frame needed.
    stage.harness.touchBegin(0, 20 + GetParam().x, 120);
    EXPECT_EQ(bar->selectedIndex(), GetParam().segment);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(listTouches.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Segments, GpuButtonBarTapTest,
                         ::testing::Values(Tap{0, 0}, Tap{99.5f, 0}, Tap{100, 1}, Tap{250, 2}, Tap{299.9f, 2}));

// The one "resize" is the paint from the setup, so touching the selected segment causes no repaint
// either.
TEST_F(GpuButtonBarTest, TouchingTheSelectedSegmentSendsNothingAndStillStopsTheTouch) {
    threeSegments(2);
    stage.harness.tap(20 + 260, 120);
    stage.frame();
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(listTouches.count(), 0);
}

TEST_F(GpuButtonBarTest, ATouchRepaintsOnTheNextFrame) {
    threeSegments(0);
    auto before = bar->baseImage()->texture();
    stage.harness.touchBegin(0, 20 + 150, 120);
    EXPECT_EQ(selected.count(), 1);
    stage.frame();
    EXPECT_EQ(resized.count(), 2);
    // Only this test's own pointer still holds the old texture, so the bar let go of it when it
    // painted the new one.
    EXPECT_EQ(before.use_count(), 1);
    EXPECT_TRUE(selectionAt(150, 8));   // clear of the texts
    EXPECT_FALSE(selectionAt(50, 8));
}

TEST_F(GpuButtonBarTest, TheSelectionIsRoundedOnlyAtTheBarsEnds) {
    threeSegments(0);
    EXPECT_TRUE(selectionAt(50, 8));
    // The point is 3 pixels from the segment's right edge and 2 from the top, where a rounded
    // corner would leave the fill out.
    EXPECT_TRUE(selectionAt(97, 2));     // first: squared towards the others
    EXPECT_FALSE(selectionAt(1, 1));     // ... and round at the bar's end
    bar->setSelectedIndex(2);
    stage.frame();
    EXPECT_TRUE(selectionAt(202, 2));    // last: squared at the left
    EXPECT_FALSE(selectionAt(298, 1));
    bar->setSelectedIndex(1);
    stage.frame();
    EXPECT_TRUE(selectionAt(101, 1));    // middle: a plain rectangle between the dividers
    EXPECT_TRUE(selectionAt(198, 46));
    EXPECT_FALSE(selectionAt(150, 0));   // the outline stays over it
}

// A lone segment is treated as the first one: round at the left, squared at the right even though
// the bar ends there.
TEST_F(GpuButtonBarTest, OneSegmentIsSquaredAtItsRightEnd) {
    bar->setItemText(0, "only");
    bar->setWidth(100);
    bar->setHeight(48);
    bar->setSelectedIndex(0);
    stage.frame();
    EXPECT_TRUE(selectionAt(99, 1));   // beyond the bar's own rounded corner
    EXPECT_FALSE(selectionAt(0, 1));
}

// No height is set here, yet a background is painted. The touch lands at 60, 10 in the bar; it
// selects nothing but is still kept from the list.
TEST_F(GpuButtonBarTest, WithoutTextsOnlyTheBackgroundShowsAndTouchesAreIgnored) {
    bar->setWidth(120);
    bar->setSelectedIndex(0);
    stage.frame();
    ASSERT_TRUE(bar->baseImage());
    EXPECT_EQ(pixels().getPixel32(60, 12) >> 24, 0xFFu);
    EXPECT_FALSE(selectionAt(60, 12));
    stage.harness.touchBegin(0, 80, 110);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(listTouches.count(), 0);
}

// Afterwards the test's pointer is the texture's only owner and the parent has no children left.
TEST_F(GpuButtonBarTest, DisposeFreesThePictureAndDetaches) {
    threeSegments();
    auto texture = bar->baseImage()->texture();
    bar->dispose();
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_EQ(list->numChildren(), 0);
}

TEST(GpuButtonBarLooks, Screenshots) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{768, 1024}}) {
        for (std::string lang : {"en", "ja"}) {
            WidgetStage stage(w, h, lang);
            const bool ja = lang == "ja";
            GameScreen::fontFace = ja ? "M+ 1p regular" : "_arial";
            // Sizes follow the shorter screen side. At 320x480, m is 320 and the font 14.4, which
            // gives bars 24 high and 256 wide, starting at x 32 and placed 43.2 apart.
            const double m = std::min(w, h), font = m * 0.045;
            std::vector<std::vector<std::string>> texts = {
                ja ? std::vector<std::string>{"左", "右"} : std::vector<std::string>{"Left", "Right"},
                ja ? std::vector<std::string>{"1スート", "2スート", "4スート"}
                   : std::vector<std::string>{"1 suit", "2 suits", "4 suits"}};
            std::vector<std::shared_ptr<GpuButtonBar>> bars;
            for (int row = 0; row < 4; ++row) {
                auto bar = GpuButtonBar::create();
                bars.push_back(bar);
                const auto& items = texts[row == 0 ? 0 : 1];
                for (std::size_t i = 0; i < items.size(); ++i) bar->setItemText(int(i), items[i]);
                bar->setFontSize(font);
                bar->setHeight(int(font * 1.714285714285714));
                bar->setWidth(m * 0.8);
                // The two-item row selects its second segment; the three-item rows select 0, 1 and
                // 2 in turn, so each position is seen selected.
                bar->setSelectedIndex(row == 0 ? 1 : row - 1);
                if (row == 3) {   // the records screen's own colours
                    bar->setBgColors({0x404040, 0x202020});
                    bar->setFontColor(0xDDDDDD);
                    bar->setDividerColor(0x808080);
                    bar->setSelectedBgColors({0xE0A030});
                }
                bar->setX(m * 0.1);
                bar->setY(m * 0.05 + row * font * 3);
                stage.root->addChild(bar);
            }
            const std::string name = std::to_string(w) + "x" + std::to_string(h) + "_" + lang;
            stage.shoot("GpuButtonBar", name);
            SCOPED_TRACE(name);
            const auto shot = stage.harness.screenshot();
            for (auto& bar : bars) {
                looktest::expectOnScreenAndPainted(shot, *bar, 0.6);
                // The selected segment's face differs from every other segment's, above the texts.
                const auto r = looktest::box(*bar);
                const double segment = r.width / bar->length();
                // Samples the middle of segment n at 15% of the bar's height, which stays above
                // the texts so that a glyph can't pass for a face colour.
                auto face = [&](int n) { return shot.getPixel32(int(r.x + segment * (n + 0.5)), int(r.y + r.height * 0.15)); };
                for (int n = 0; n < bar->length(); ++n) {
                    if (n != bar->selectedIndex()) {
                        EXPECT_FALSE(looktest::near(face(n), face(bar->selectedIndex()))) << n;
                    }
                }
            }
        }
    }
    // The font face is static and shared, so it is set back for the tests that run after this one.
    GameScreen::fontFace = "_ゴシック";
}

}
