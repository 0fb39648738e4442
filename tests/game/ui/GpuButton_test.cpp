/*
 * Drives a GpuButton on a headless stage and checks when it paints, which textures it lets go,
 * which pixels it draws and when a press counts. Setters only schedule a paint, so a test must
 * step a frame or call build() before it reads sizes or state pictures. The fixture's two logs do
 * the counting: a "resize" marks a paint, a "triggered" marks a completed press. Most tests read
 * the button's own textures or logs, while the last compares faces on whole screenshots in two
 * sizes and two languages.
 */
#include <gtest/gtest.h>

#include "game/GameScreen.h"
#include "game/ui/GpuButton.h"
#include "game/LookChecks.h"
#include "game/ui/GpuButtonTesting.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Texture.h"

namespace {

using widgettest::EventLog;
using widgettest::WidgetStage;

// Member order matters: both logs dereference button while they are being built, so they come
// after it, and stage, declared first, is destroyed last.
class GpuButtonTest : public ::testing::Test {
protected:
    void SetUp() override { stage.root->addChild(button); }

    WidgetStage stage;
    std::shared_ptr<GpuButton> button = GpuButton::create();
    EventLog resized{*button, "resize"};
    EventLog triggered{*button, "triggered"};
};

TEST_F(GpuButtonTest, ChangesInOneFramePaintOnceOnTheNextFrame) {
    button->setText("OK");
    button->setWidth(120);
    button->setFontSize(16);
    EXPECT_EQ(button->width(), 0);   // nothing painted yet
    EXPECT_EQ(resized.count(), 0);

    stage.frame();
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(button->width(), 120);
    // No height was set, so 24 is the default. The equal-value test below relies on the same
    // figure.
    EXPECT_EQ(button->height(), 24);
    stage.frame(3);
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GpuButtonTest, BuildPaintsAtOnceAndCancelsTheWaitingPaint) {
    button->setText("Cancel");
    button->setHeight(30);
    button->build();
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(button->height(), 30);
    // A paint still waiting from the setters would run in these frames and raise the count to 2.
    stage.frame(2);
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GpuButtonTest, EqualValuesScheduleNothingButTheSameTextRepaints) {
    button->build();
    // Each value passed here equals the one the button already has, so the count stays at the 1
    // that build() gave. A setter that skipped its comparison would make it 2 after the frame.
    button->setWidth(80);
    button->setHeight(24);
    button->setFontSize(12);
    button->setFontColor(0x12342B);
    button->setBorderColor(0xFFFFFF);
    stage.frame();
    EXPECT_EQ(resized.count(), 1);

    button->setText("");
    stage.frame();
    EXPECT_EQ(resized.count(), 2);
}

TEST_F(GpuButtonTest, RepaintAndDisposeFreeTheTexturesItMade) {
    button->build();
    // The two locals add an owner to each texture. Once the button has painted anew and dropped
    // its own references, a use count of 1 means only the local is left.
    auto up = button->button()->upState(), down = button->button()->downState();
    button->build();
    EXPECT_EQ(up.use_count(), 1);
    EXPECT_EQ(down.use_count(), 1);

    up = button->button()->upState();
    // Disposing also detaches the button from its parent, which is why the root ends up with no
    // children.
    button->dispose();
    EXPECT_EQ(up.use_count(), 1);
    EXPECT_EQ(stage.root->numChildren(), 0);
}

TEST_F(GpuButtonTest, PicturesFollowTheColourLists) {
    button->setWidth(60);
    button->setHeight(30);
    button->setBgColors({0x102030});
    button->setSelectedBgColors({0xFF0000, 0x0000FF});
    button->build();
    const auto& up = button->button()->upState()->bitmapData();
    const auto& down = button->button()->downState()->bitmapData();
    // The pixel coordinates below assume a 60 by 30 picture, so a wrong size stops the test here.
    ASSERT_EQ(up.width(), 60);
    ASSERT_EQ(up.height(), 30);
    EXPECT_EQ(up.getPixel32(30, 5), 0xFF102030u);    // one colour: flat
    EXPECT_EQ(up.getPixel32(30, 25), 0xFF102030u);
    EXPECT_EQ(up.getPixel32(30, 0) & 0xFFFFFF, 0xFFFFFFu);   // the outline
    // Shifting by 16 brings red to the low byte. An even blend would leave about 229 of 255 a
    // tenth of the way down, well above the 192 asked for.
    EXPECT_GT(down.getPixel32(30, 3) >> 16 & 0xFF, 0xC0u);   // two colours: red at the top ...
    EXPECT_GT(down.getPixel32(30, 27) & 0xFF, 0xC0u);        // ... to blue at the bottom
    EXPECT_EQ(up.getPixel32(0, 0) >> 24, 0u);                // the rounded corner is clear
}

TEST_F(GpuButtonTest, NoAreaToPaintIsAnError) {
    button->setWidth(0);
    // The setter accepts a zero width; the error comes from painting, so build() is called
    // directly to raise it inside the check.
    EXPECT_THROW(button->build(), std::runtime_error);
}

TEST_F(GpuButtonTest, AReleaseOverItSendsOneTriggeredFromTheButton) {
    button->setWidth(200);
    button->setHeight(60);
    button->build();
    stage.harness.tap(100, 30);
    ASSERT_EQ(triggered.count(), 1);
    // The log would also catch an event bubbling up from the inner button, so a single entry aimed
    // at the GpuButton shows that the inner one adds none.
    EXPECT_EQ(triggered.targets[0], button.get());
}

// 5 mm at the headless screen's 160 DPI is 31.5 px.
struct Stray {
    // Offset in pixels from where the finger came down.
    float dx, dy;
    bool viaMoves;   // false: the finger lifts far away without reporting a move first
    // The expected outcome: whether the release still counts as a press.
    bool presses;
};

class GpuButtonPressTest : public GpuButtonTest, public ::testing::WithParamInterface<Stray> {};

TEST_P(GpuButtonPressTest, APressThatStrays5mmIsCancelled) {
    ASSERT_EQ(stage.harness.app().dpi(), 160);
    EXPECT_NEAR(GpuButton::pressCancelDistance(160), 31.496, 0.001);
    // Large enough that every strayed point stays inside, for example x 140 or y 28 from a start
    // at (100, 60). What cancels is therefore the distance and not leaving the button.
    button->setWidth(300);
    button->setHeight(200);
    button->build();

    const Stray& s = GetParam();
    const float x0 = 100, y0 = 60;
    stage.harness.touchBegin(0, x0, y0);
    if (s.viaMoves) {
        stage.harness.touchMove(0, x0 + s.dx, y0 + s.dy);
        stage.harness.touchMove(0, x0, y0);   // coming back does not revive a cancelled press
        EXPECT_EQ(button->button()->isDown(), s.presses) << "a cancelled press drops the pressed look";
    }
    const float endX = s.viaMoves ? x0 : x0 + s.dx, endY = s.viaMoves ? y0 : y0 + s.dy;
    stage.harness.touchEnd(0, endX, endY);
    EXPECT_EQ(triggered.count(), s.presses ? 1 : 0);
}

// 31 passes and 32 fails around the 31.496 limit. The first case strays 31 on both axes, about
// 43.8 px in a straight line, and still presses, so each axis is measured by itself. The last two
// stray only at the release.
INSTANTIATE_TEST_SUITE_P(Distances, GpuButtonPressTest,
                         ::testing::Values(Stray{31, 31, true, true}, Stray{32, 0, true, false},
                                           Stray{0, -32, true, false}, Stray{-31, 0, false, true},
                                           Stray{40, 0, false, false}));

TEST(GpuButtonLooks, Screenshots) {
    struct Look {
        int style;
        const char* en;
        const char* ja;
    };
    const Look looks[] = {{GpuButton::STYLE_DEFAULT, "OK", "OK"},
                          {GpuButton::STYLE_DEFAULT, "Cancel", "キャンセル"},   // shown held down
                          {GpuButton::STYLE_DEFAULT, "Reset all the records", "すべての記録をリセットする"},
                          {GpuButton::STYLE_MENUFIRST, "New game", "新しいゲーム"},
                          {GpuButton::STYLE_MENU, "Settings", "設定"}};
    for (auto [w, h] : {std::pair{320, 480}, std::pair{768, 1024}}) {
        for (std::string lang : {"en", "ja"}) {
            WidgetStage stage(w, h, lang);
            GameScreen::fontFace = lang == "ja" ? "M+ 1p regular" : "_arial";
            const double m = std::min(w, h);
            std::vector<std::shared_ptr<GpuButton>> buttons;
            for (int i = 0; i < 5; ++i) {
                auto b = GpuButton::create(looks[i].style);
                buttons.push_back(b);
                b->setText(lang == "ja" ? looks[i].ja : looks[i].en);
                b->setWidth(m * 0.4);
                b->setHeight(m * 0.1);
                b->setFontSize(m * 0.045);
                b->setX(m * 0.05);
                b->setY(m * 0.05 + i * m * 0.15);
                stage.root->addChild(b);
            }
            stage.frame();
            // The second button spans 0.20 to 0.30 of the short side downwards and 0.05 to 0.45
            // across, so this point holds that one down.
            stage.harness.touchBegin(0, float(m * 0.25), float(m * 0.25));
            const std::string name = std::to_string(w) + "x" + std::to_string(h) + "_" + lang;
            stage.shoot("GpuButton", name);
            SCOPED_TRACE(name);
            const auto shot = stage.harness.screenshot();
            for (size_t i = 0; i < buttons.size(); ++i) {
                looktest::expectOnScreenAndPainted(shot, *buttons[i]);
                if (i != 1) looktest::expectCaptionInside(shot, *buttons[i]);   // dark ink on light faces
            }
            // The held one shows its pressed face, not the released one its neighbour shows.
            auto face = [&](GpuButton& b) {
                const auto r = looktest::box(b);
                return shot.getPixel32(int(r.x + r.width / 2), int(r.y + r.height * 0.15));   // above the caption
            };
            // The first three buttons share a style. The first must differ from the held second
            // and match the released third, so a difference can only come from the press.
            EXPECT_FALSE(looktest::near(face(*buttons[0]), face(*buttons[1])));
            EXPECT_TRUE(looktest::near(face(*buttons[0]), face(*buttons[2])));
        }
    }
    // The font face is static and outlives this test, so it must not stay at the last language's
    // value.
    GameScreen::fontFace = "_ゴシック";
}

}
