/*
 * Puts a toolbar on a stage, changes its alignment, margins and visibility, and reads back where
 * the bar and its buttons ended up. Setters schedule a layout for the next frame while rebuild()
 * runs it at once, so a test steps the stage or calls rebuild() before it reads positions. A
 * layout puts a backing quad at child 0, and that quad tells the tests whether a layout has run.
 * Slides live in the main juggler, so an empty juggler shows that no slide is left over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/QuorvaneGpuEvent.h"
#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "game/ui/GpuToolbar.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

// The alpha byte is forced to 0xFF, so callers pass plain RGB and still get an opaque texture. A
// fractional side is cut to whole pixels.
std::shared_ptr<rt::gpu::Texture> square(double side, uint32_t color = 0xFFFFFF) {
    return rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(int(side), int(side), true, 0xFF000000 | color));
}

// Gives null both for a bar without children and for one whose first child is not a quad, as when
// buttons were added but no layout has run yet.
std::shared_ptr<rt::gpu::Quad> backingOf(const GpuToolbar& bar) {
    return bar.numChildren() ? std::dynamic_pointer_cast<rt::gpu::Quad>(bar.getChildAt(0)) : nullptr;
}

class GpuToolbarTest : public ::testing::Test {
protected:
    // The bar has to be on the stage before a test starts, since scheduled layouts and slides
    // advance with the stage's frames.
    void SetUp() override { stage.root->addChild(bar); }
    void addButtons(int count, double side = 64) {
        for (int i = 0; i < count; ++i) bar->addButton(square(side));
    }
    // Rounds up to whole frames, so at least the given time has passed when it returns.
    void seconds(double s) { stage.frame(int(std::ceil(s * 1000 / testsupport::Harness::FRAME_MS))); }

    WidgetStage stage{480, 800};
    std::shared_ptr<GpuToolbar> bar = GpuToolbar::create();
};

// With no buttons even an explicit rebuild adds no backing and leaves the position the caller set,
// although a screen size is known.
TEST_F(GpuToolbarTest, ABarWithoutButtonsLaysOutToNothing) {
    bar->setX(5);
    bar->setY(7);
    bar->setScreenSize({480, 800});
    bar->rebuild();
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_EQ(bar->x(), 5);
    EXPECT_EQ(bar->y(), 7);
}

// One layout case: the settings given to the bar, then what the layout must make of them. The list
// of cells may be shorter than the button count, and buttons beyond it go unchecked.
struct Grid {
    const char* name;
    int align;
    double screenW, screenH;
    int count;
    int marginHorz, marginVert;
    bool shown;
    // expected
    double backingW, backingH;
    // A hidden bar rests just outside its edge: at -72 for a top bar 72 high, at 800 for a bottom
    // bar on a screen 800 high.
    double barX, barY;
    std::vector<std::pair<double, double>> cells;   // the first buttons' positions
};

class GpuToolbarGridTest : public GpuToolbarTest, public ::testing::WithParamInterface<Grid> {};

TEST_P(GpuToolbarGridTest, ButtonsSpreadEvenlyAlongTheEdge) {
    const Grid& g = GetParam();
    addButtons(g.count);
    bar->setAlign(g.align);
    bar->setScreenSize({g.screenW, g.screenH});
    bar->setMarginHorz(g.marginHorz);
    bar->setMarginVert(g.marginVert);
    // Hiding comes before the first layout, so rebuild() places the bar straight at its hidden
    // position and no frames have to pass for a slide.
    if (!g.shown) bar->hide();
    bar->rebuild();

    auto backing = backingOf(*bar);
    ASSERT_TRUE(backing);
    // The backing spans the whole edge. Across it, it takes one margin plus button and margin for
    // each row: 4 + 68 = 72 for one row, 4 + 2 * 68 = 140 for two.
    EXPECT_EQ(backing->localWidth(), g.backingW);
    EXPECT_EQ(backing->localHeight(), g.backingH);
    EXPECT_DOUBLE_EQ(backing->alpha(), 0.8);
    EXPECT_EQ(backing->color(), 0x000000u);
    EXPECT_EQ(bar->x(), g.barX);
    EXPECT_EQ(bar->y(), g.barY);
    // Positions are relative to the bar. With a spacing of 13 the columns start at 13, 13 + 77 =
    // 90 and 90 + 77 = 167, and a second row starts at 4 + 68 = 72.
    for (std::size_t i = 0; i < g.cells.size(); ++i) {
        EXPECT_EQ(bar->getItem(int(i))->x(), g.cells[i].first) << "button " << i;
        EXPECT_EQ(bar->getItem(int(i))->y(), g.cells[i].second) << "button " << i;
    }
}

// Six 64-unit buttons. Along the edge: n = min(count, int((W - m) / (64 + m))), spacing
// int((W - 64 n) / (n + 1)); across it the margin separates the rows.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GpuToolbarGridTest,
    ::testing::Values(
        // seven would fit: one row of six, spacing int(96 / 7) = 13
        Grid{"BottomOneRow", GpuToolbar::ALIGN_BOTTOM, 480, 800, 6, 4, 4, true, 480, 72, 0, 728,
             {{13, 4}, {90, 4}, {167, 4}, {244, 4}, {321, 4}, {398, 4}}},
        // four fit: two rows, the second holding two at the first two columns, spacing int(44 / 5) = 8
        Grid{"BottomTwoRows", GpuToolbar::ALIGN_BOTTOM, 300, 800, 6, 4, 4, true, 300, 140, 0, 660,
             {{8, 4}, {80, 4}, {152, 4}, {224, 4}, {8, 72}, {80, 72}}},
        Grid{"TopHidden", GpuToolbar::ALIGN_TOP, 480, 800, 6, 4, 4, false, 480, 72, 0, -72, {{13, 4}}},
        Grid{"BottomHidden", GpuToolbar::ALIGN_BOTTOM, 480, 800, 6, 4, 4, false, 480, 72, 0, 800, {{13, 4}}},
        // five fit in a column of 400: two columns, spacing int(80 / 6) = 13
        Grid{"LeftTwoColumns", GpuToolbar::ALIGN_LEFT, 800, 400, 6, 4, 4, true, 140, 400, 0, 0,
             {{4, 13}, {4, 90}, {4, 167}, {4, 244}, {4, 321}, {72, 13}}},
        // the margin across the edge is the horizontal one; along it the spacing is int(96 / 7) = 13
        Grid{"RightOneColumn", GpuToolbar::ALIGN_RIGHT, 800, 480, 6, 8, 2, true, 80, 480, 720, 0,
             {{8, 13}, {8, 90}, {8, 167}}},
        Grid{"RightHidden", GpuToolbar::ALIGN_RIGHT, 800, 480, 6, 8, 2, false, 80, 480, 800, 0, {{8, 13}}},
        // narrower than one cell: still one column, from the edge
        Grid{"NarrowerThanACell", GpuToolbar::ALIGN_BOTTOM, 50, 800, 3, 4, 4, true, 50, 4 + 68 * 3, 0, 800 - 208,
             {{0, 4}, {0, 72}, {0, 140}}},
        Grid{"LowerThanACell", GpuToolbar::ALIGN_LEFT, 480, 60, 2, 4, 4, true, 4 + 68 * 2, 60, 0, 0,
             {{4, 0}, {72, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen size is given in the bar's own unscaled units: 240 by 400 at a scale of 2 covers the
// stage's 480 by 800. The bar's position has to be scaled as well, or its lower edge would miss
// 800.
TEST_F(GpuToolbarTest, AScaledBottomBarSitsOnTheStagesLowerEdge) {
    addButtons(6, 32);
    bar->setScaleX(2);
    bar->setScaleY(2);
    bar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    bar->setScreenSize({240, 400});
    bar->rebuild();
    EXPECT_DOUBLE_EQ(bar->y() + bar->height(), 800);
    EXPECT_DOUBLE_EQ(bar->width(), 480);
}

// Backings are compared by pointer, so a layout that replaced the quad would show up even if every
// size stayed the same.
TEST_F(GpuToolbarTest, ChangesInOneFrameLayOutOnceOnTheNextFrame) {
    addButtons(3);
    bar->setScreenSize({480, 800});
    bar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    bar->setMarginVert(6);
    EXPECT_FALSE(backingOf(*bar));
    stage.frame();
    auto first = backingOf(*bar);
    ASSERT_TRUE(first);
    // The vertical margin above the row, then a 64-unit button with the margin below it.
    EXPECT_EQ(first->localHeight(), 6 + 70);
    stage.frame();
    EXPECT_EQ(backingOf(*bar), first);   // nothing further

    // These two setters schedule another layout. If rebuild() left it pending, the next frame
    // could swap the backing that was just read.
    bar->setBgColor(0x112233);
    bar->setBgAlpha(0.5);
    bar->rebuild();   // in the same frame: the scheduled layout is cancelled
    auto second = backingOf(*bar);
    EXPECT_EQ(second->color(), 0x112233u);
    stage.frame();
    EXPECT_EQ(backingOf(*bar), second);
}

// A repeated show() or hide() must not start a slide, which would be seen as a tween in the main
// juggler even if the bar stayed in place.
TEST_F(GpuToolbarTest, ShowingAShownBarAndHidingAHiddenOneDoNothing) {
    addButtons(2);
    bar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    bar->setScreenSize({480, 800});
    bar->rebuild();
    bar->show();
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    bar->hide();
    // Long enough for the slide to end, so the bar sits exactly at 800 and its tween has left the
    // juggler before the second hide().
    seconds(0.3);
    EXPECT_EQ(bar->y(), 800);
    bar->hide();
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    EXPECT_FALSE(bar->shown());
}

TEST_F(GpuToolbarTest, HidingDuringTheSlideInSlidesOutFromWhereTheBarIs) {
    addButtons(2);
    bar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    bar->setScreenSize({480, 800});
    bar->hide();
    bar->rebuild();
    ASSERT_EQ(bar->y(), 800);

    bar->show();
    // The flag turns as soon as show() is called, before the bar has moved.
    EXPECT_TRUE(bar->shown());
    // Three frames leave the bar between its hidden position, 800, and its shown one, 728, so the
    // hide() that follows interrupts a running slide.
    stage.frame(3);
    const double midway = bar->y();
    EXPECT_LT(midway, 800);
    EXPECT_GT(midway, 728);

    bar->hide();
    stage.frame();
    EXPECT_GT(bar->y(), midway);   // turned back from where it was
    // The first slide must have been dropped when the second began. Were both running, the bar
    // could be pulled back up, or a tween could remain here.
    seconds(0.3);
    EXPECT_EQ(bar->y(), 800);
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
}

TEST_F(GpuToolbarTest, ALayoutDuringASlidePutsTheBarWhereTheSlideWasGoing) {
    addButtons(2);
    bar->setAlign(GpuToolbar::ALIGN_LEFT);
    bar->setScreenSize({480, 800});
    bar->rebuild();
    bar->hide();
    // Two frames in, the slide is still under way when rebuild() runs. The layout goes by the
    // state the bar is heading for, hidden at minus its width, not by where it happens to be.
    stage.frame(2);
    bar->rebuild();
    EXPECT_EQ(bar->x(), -bar->width());
    // Gives a slide that survived the layout time to move the bar away again.
    stage.frame(30);
    EXPECT_EQ(bar->x(), -bar->width());
}

TEST_F(GpuToolbarTest, APressSendsClickWithTheButtonsIndex) {
    addButtons(6);
    bar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    bar->setScreenSize({480, 800});
    bar->rebuild();
    std::vector<double> values;
    std::vector<std::any> objects;
    // The event carries the button's index as a number and the bar as a raw pointer, and does not
    // bubble, so a listener has to sit on the bar itself.
    bar->addEventListener(QuorvaneGpuEvent::CLICK, [&](rt::gpu::Event& e) {
        auto& click = dynamic_cast<QuorvaneGpuEvent&>(e);
        values.push_back(click.nValue);
        EXPECT_FALSE(click.bubbles());
        EXPECT_EQ(click.objectAs<GpuToolbar*>(), bar.get());
    });
    auto fourth = bar->getItem(3);
    // A button's position is relative to the bar. The bar's y is added while its x is 0 for a
    // bottom bar, and 30 units further lies well inside a 64-unit button.
    stage.harness.tap(float(fourth->x() + 30), float(bar->y() + fourth->y() + 30));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 3);

    fourth->setEnabled(false);
    stage.harness.tap(float(fourth->x() + 30), float(bar->y() + fourth->y() + 30));
    EXPECT_EQ(values.size(), 1u);
    // An index at the length or below zero gives null instead of throwing.
    EXPECT_EQ(bar->getItem(6), nullptr);
    EXPECT_EQ(bar->getItem(-1), nullptr);
}

// A disabled button shows its picture and the pictures it carries in grey (alpha kept), and
// enabling it again shows the very textures it had; other buttons keep theirs.
TEST_F(GpuToolbarTest, ADisabledButtonTurnsGreyAndEnabledShowsItsOwnPicturesAgain) {
    // Each colour has unequal channels, so none of these pictures could pass the grey check
    // without being converted.
    const auto up = square(8, 0x2040E0), mark = square(4, 0xE02020), other = square(8, 0xE02020);
    const auto button = bar->addButton(up);
    bar->addButton(other);
    auto badge = std::make_shared<rt::gpu::Sprite>();
    const auto markImage = std::make_shared<rt::gpu::Image>(mark);
    badge->addChild(markImage);
    // The image sits two levels below the button, inside a sprite, so greying has to walk the
    // whole tree under the button.
    button->addChild(badge);

    // Samples one pixel just inside the texture's region, because the region need not start at the
    // corner of its bitmap. Grey means equal red, green and blue with full alpha.
    auto grey = [](const rt::gpu::Texture& t) {
        const uint32_t p = t.bitmapData().getPixel32(int(t.region().x) + 1, int(t.region().y) + 1);
        return (p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF) && p >> 24 == 0xFF;
    };
    // The second round would fail if the grey texture had been remembered as the button's own.
    for (int round = 0; round < 2; ++round) {
        bar->setItemEnabled(0, false);
        EXPECT_FALSE(button->enabled());
        EXPECT_TRUE(grey(*button->upState()));
        EXPECT_TRUE(grey(*markImage->texture()));
        EXPECT_EQ(bar->getItem(1)->upState(), other);
        bar->setItemEnabled(0, true);
        EXPECT_TRUE(button->enabled());
        EXPECT_EQ(button->upState(), up);
        EXPECT_EQ(markImage->texture(), mark);
    }
    EXPECT_NO_THROW(bar->setItemEnabled(5, false));
}

TEST_F(GpuToolbarTest, ClearingAndFinalizingReleaseTheButtonsAndTheirTextures) {
    auto atlas = square(128);
    auto region = rt::gpu::Texture::fromTexture(atlas, {0, 0, 64, 64});
    auto down = square(64);
    bar->addButton(region, down);
    bar->setScreenSize({480, 800});
    bar->rebuild();
    bar->clearButtons();
    EXPECT_EQ(bar->length(), 0);
    // A count of 1 is the test's own pointer, so neither the bar nor the removed button still
    // holds the texture.
    EXPECT_EQ(region.use_count(), 1);
    EXPECT_EQ(down.use_count(), 1);
    EXPECT_EQ(bar->numChildren(), 1);   // the backing stays until the next layout

    bar->addButton(square(64));
    // Together with the added button this leaves both a scheduled layout and a slide pending when
    // finalize() is called, and both have to go with the bar.
    bar->hide();
    bar->finalize();
    EXPECT_EQ(stage.root->numChildren(), 0);
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    stage.frame();   // no layout runs on the released bar
}

TEST_F(GpuToolbarTest, AButtonKeptAfterItsBarIsGoneCallsNothingBack) {
    std::shared_ptr<rt::gpu::Button> kept;
    {
        auto gone = GpuToolbar::create();
        kept = gone->addButton(square(64));
    }
    // The bar was destroyed with the block above. A callback it had left on the button would run
    // on the tap and reach into a dead object.
    stage.root->addChild(kept);
    int triggered = 0;
    kept->addEventListener(rt::gpu::Event::TRIGGERED, [&](rt::gpu::Event&) { ++triggered; });
    stage.harness.tap(30, 30);
    EXPECT_EQ(triggered, 1);
}

// Six icon-like pictures, as the game gives them.
std::shared_ptr<rt::gpu::Texture> icon(double side, int i) {
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    g.lineStyle(side / 16, 0xFFFFFF);
    // The last icon, i = 5, adds 0x50 to each channel and gives 0x7FDFC3, so no channel overflows
    // into its neighbour.
    g.beginFill(0x2F8F73 + 0x101010 * i);
    g.drawRoundRect(side * 0.1, side * 0.1, side * 0.8, side * 0.8, side / 4);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xFFFFFF);
    g.drawCircle(side / 2, side / 2, side * (0.1 + 0.03 * i));
    g.endFill();
    // An invisible square over the full side widens the shape's bounds, which the drawing alone
    // would not fill. The texture thus comes out at the button's full size.
    g.beginFill(0, 0);
    g.drawRect(0, 0, side, side);
    g.endFill();
    return CGUtil::createTextureFrom(shape);
}

TEST(GpuToolbarLooks, Screenshots) {
    struct Shot {
        int w, h, align;
        const char* name;
    };
    for (const Shot& s : {Shot{320, 480, GpuToolbar::ALIGN_BOTTOM, "320x480_bottom"},
                          Shot{768, 1024, GpuToolbar::ALIGN_BOTTOM, "768x1024_bottom"},
                          Shot{1024, 768, GpuToolbar::ALIGN_RIGHT, "1024x768_right"}}) {
        WidgetStage stage(s.w, s.h);
        auto bar = GpuToolbar::create();
        stage.root->addChild(bar);
        // A seventh of the shorter side lets six buttons fit in one row: at 320 the side is about
        // 45.7, and int(316 / 49.7) = 6.
        const double side = std::min(s.w, s.h) / 7.0;
        for (int i = 0; i < 6; ++i) bar->addButton(icon(side, i));
        bar->setAlign(s.align);
        bar->setScreenSize({double(s.w), double(s.h)});
        bar->setMarginHorz(4);
        bar->setMarginVert(4);
        bar->rebuild();
        stage.shoot("GpuToolbar", s.name);
        SCOPED_TRACE(s.name);
        const auto shot = stage.harness.screenshot();
        // The bar lies along its screen edge, every button whole on the screen and painted.
        const auto r = looktest::box(*bar);
        const double edge = s.align == GpuToolbar::ALIGN_BOTTOM ? r.y + r.height : r.x + r.width;
        // One pixel of tolerance takes up the fractional button side.
        EXPECT_NEAR(edge, s.align == GpuToolbar::ALIGN_BOTTOM ? s.h : s.w, 1);
        for (int i = 0; i < bar->length(); ++i) looktest::expectOnScreenAndPainted(shot, *bar->getItem(i), 0.4);
        bar->finalize();
    }
}

}
