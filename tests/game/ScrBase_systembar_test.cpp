/*
 * Builds the overlay layer's system bar on a small running scene and checks its layout, its button
 * marks, the settings in GameScreen and the events sent. Each fixture test starts with makeBar,
 * which must come before any tap because it creates the layer and its log. Taps travel from the
 * harness through the scene to a button or the slider, and the outcome is read back from the layer
 * and from GameScreen. Since GameScreen is static state, the fixture fills it before a test and
 * resets it afterwards; the last test gets its layer from GameScreen::initialize instead.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/QuorvaneEvent.h"
#include "game/QuorvaneSlider.h"
#include "game/ScrBase.h"
#include "rt/app/DisplayState.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using State = QuorvaneButtonDisplayState;

// The overlay layer with its system bar on a running 640 × 480 scene (the bar is 530 px long),
// published in the screen hub with a command list, every event of the layer logged.
class SystemBarTest : public ::testing::Test {
protected:
    SystemBarTest() : harness(640, 480, "ja"), scene(harness.app()) {
        scene.start(root);
        GameScreen::gpu = &scene;
        GameScreen::setNativeStage(&harness.app());
        GameScreen::scrWidth = 640;
        GameScreen::scrHeight = 480;
        GameScreen::commands = &list;
        GameScreen::setVolume(0.5);
    }
    // The body runs while the members still exist, which matters because GameScreen was given the
    // addresses of scene and list. Tweens are dropped first, then the layer leaves the scene, and
    // commands is cleared before list is destroyed. layer is null if a test never reached makeBar.
    ~SystemBarTest() override {
        rt::tween::Juggler::main().purge();
        if (layer) layer->removeFromParent();
        layer.reset();
        GameScreen::commands = nullptr;
        GameScreen::reset();
    }

    // lang is set first because the captions and button widths are taken from it while the bar is
    // built. The listeners go on after building and resizing, so nothing sent during the setup
    // gets into the log.
    void makeBar(const std::string& lang = "") {
        GameScreen::lang = lang;
        layer = std::make_shared<ScrBase>();
        GameScreen::scrBase = layer;
        layer->createSystemBar();
        layer->resize(640, 480);
        root->addChild(layer);
        for (const auto* type : {&QuorvaneEvent::PAUSED, &QuorvaneEvent::RESUME, &QuorvaneEvent::BGMVOLCHANGED,
                                 &QuorvaneEvent::SEVOLCHANGED, &QuorvaneEvent::PAIDARK, &QuorvaneEvent::EFFECTLOW,
                                 &QuorvaneEvent::SCRSIZE}) {
            layer->addEventListener(*type, [this](rt::gpu::Event& e) {
                auto& q = static_cast<QuorvaneEvent&>(e);
                // An event whose nValue is NaN is logged by type alone; otherwise the value
                // follows, cut to a whole number, as in "scrsize:2".
                events.push_back(q.type() + (std::isnan(q.nValue) ? "" : ":" + std::to_string(int(q.nValue))));
            });
        }
        harness.step();
    }

    // n is a place in systemButtons, which the SYSBTN constants index directly, and not a row
    // number from systemButtonIndexes: row 14 is at place 8. at() throws for a place past the end.
    const QuorvaneButton& button(int n) const { return *layer->systemButtons.at(size_t(n)); }
    bool marked(int n) const { return button(n).checked(); }
    void click(int n) { tapAt(button(n)); }
    // Measures the bounds in root coordinates at each call, so the tap still lands after a button
    // has moved.
    void tapAt(const rt::gpu::DisplayObject& object) {
        const auto box = object.bounds(root.get());
        harness.tap(float(box.x + box.width / 2), float(box.y + box.height / 2));
    }
    std::vector<double> buttonXs() const {
        std::vector<double> xs;
        for (const auto& b : layer->systemButtons) xs.push_back(b->x());
        return xs;
    }

    testsupport::Harness harness;
    rt::gpu::Scene scene;
    CommandList list;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<ScrBase> layer;
    std::vector<std::string> events;
};

TEST_F(SystemBarTest, TheBarIsBuiltFromItsRowsInJapanese) {
    makeBar();
    ASSERT_TRUE(layer->systemBar);
    EXPECT_EQ(layer->systemBarHeight(), 22);
    EXPECT_EQ(layer->systemBar->localWidth(), 640);
    EXPECT_EQ(layer->systemBar->color(), 0xF0F0F0u);
    EXPECT_EQ(layer->systemButtonIndexes, (std::vector<int>{0, 2, 3, 4, 6, 8, 10, 12, 14}));
    // The first button is 60 wide with a 10 px gap, so the next starts at 70; that one is 40 wide
    // with no gap, so its neighbour starts at 110. The jump from 350 to 476 makes room for the
    // slider: 22 for the mute button, 2 between, 100 for the slider and 2 after it.
    EXPECT_EQ(buttonXs(), (std::vector<double>{0, 70, 110, 150, 200, 270, 350, 476, 508}));
    struct Expected {
        int n;
        std::string text, hint;
        int style;
        double width;
    };
    for (const auto& e : std::vector<Expected>{{ScrBase::SYSBTN_FULLSCR, "全画面", "全画面", 0, 60},
                                               {ScrBase::SYSBTN_ZOOM1_2, "1/2", "表示倍率1/2", 0, 40},
                                               {ScrBase::SYSBTN_PAIDARK, "牌の明暗", "下の段の牌を暗くする", 0, 60},
                                               {ScrBase::SYSBTN_MUTE, "", "ミュート(消音)", State::QUOBTN_STYLE_MUTE, 22},
                                               {ScrBase::SYSBTN_BGM, "", "BGMオン・オフ", State::QUOBTN_STYLE_BGM, 22},
                                               {ScrBase::SYSBTN_PAUSE, "一時停止", "一時停止", 0, 60}}) {
        EXPECT_EQ(button(e.n).text(), e.text) << e.n;
        EXPECT_EQ(button(e.n).hint(), e.hint) << e.n;
        EXPECT_EQ(button(e.n).style(), e.style) << e.n;
        EXPECT_EQ(button(e.n).paintWidth(), e.width) << e.n;
        EXPECT_EQ(button(e.n).paintHeight(), 20) << e.n;
    }
    EXPECT_TRUE(button(ScrBase::SYSBTN_FULLSCR).fullScreenButton());
    EXPECT_TRUE(marked(ScrBase::SYSBTN_ZOOM1));
    EXPECT_FALSE(marked(ScrBase::SYSBTN_ZOOM2));
    EXPECT_TRUE(marked(ScrBase::SYSBTN_PAIDARK)) << "the hub's default";
    EXPECT_FALSE(marked(ScrBase::SYSBTN_MUTE));

    ASSERT_TRUE(layer->volSlider);
    EXPECT_EQ(layer->volSlider->x(), 350 + 22 + 2);
    EXPECT_EQ(layer->volSlider->sliderWidth(), 100);
    EXPECT_EQ(layer->volSlider->sliderHeight(), 20);
    EXPECT_DOUBLE_EQ(layer->volSlider->value(), 0.5);
    EXPECT_EQ(layer->stayTopControls.size(), 11u) << "bar, nine buttons, slider";

    layer->createSystemBar();   // once only
    EXPECT_EQ(layer->systemButtons.size(), 9u);
}

TEST_F(SystemBarTest, EnglishEntriesAndResetLayingOutByTheJapaneseWidths) {
    makeBar("en");
    EXPECT_EQ(button(ScrBase::SYSBTN_FULLSCR).text(), "Full Screen");
    EXPECT_EQ(button(ScrBase::SYSBTN_FULLSCR).paintWidth(), 66);
    EXPECT_EQ(button(ScrBase::SYSBTN_MUTE).text(), "Mute");
    const auto& muteCaption = button(ScrBase::SYSBTN_MUTE).innerButton()->textField();
    EXPECT_EQ(muteCaption.text(), "Mute");
    const auto inside = muteCaption.textBounds();
    EXPECT_GE(inside.x, 0) << "shrunk to fit the 22-px button";
    EXPECT_LE(inside.x + inside.width, 22);
    EXPECT_LE(inside.y + inside.height, 20);
    EXPECT_EQ(button(ScrBase::SYSBTN_MUTE).hint(), "Mute sound");
    EXPECT_EQ(button(ScrBase::SYSBTN_BGM).text(), "") << "no English text of its own";
    EXPECT_EQ(button(ScrBase::SYSBTN_BGM).hint(), "BGM ON/OFF");
    EXPECT_EQ(button(ScrBase::SYSBTN_ZOOM2).hint(), "Zoom 2 X");
    // The full-screen button is 66 px wide here instead of 60, and those 6 px push each later
    // place along: 70 becomes 76 and 508 becomes 514.
    EXPECT_EQ(buttonXs(), (std::vector<double>{0, 76, 116, 156, 206, 276, 356, 482, 514}));

    // The reset uses the places of the 60 px layout although the language is still English, so the
    // second button goes back from 76 to 70.
    layer->resetSystemBar();
    EXPECT_EQ(buttonXs(), (std::vector<double>{0, 70, 110, 150, 200, 270, 356, 482, 508}))
        << "mute and music stay where they are";
    // The language is read again at each reset, so captions and widths change without building a
    // new bar.
    GameScreen::lang = "";
    layer->resetSystemBar();
    EXPECT_EQ(button(ScrBase::SYSBTN_PAUSE).text(), "一時停止");
    EXPECT_EQ(button(ScrBase::SYSBTN_FULLSCR).paintWidth(), 60);
}

TEST_F(SystemBarTest, HidingTheZoomButtonsClosesTheirPlaces) {
    makeBar();
    layer->hideSysBtn(ScrBase::SYSBTN_ZOOM1_2);
    layer->hideSysBtn(ScrBase::SYSBTN_ZOOM1);
    layer->hideSysBtn(ScrBase::SYSBTN_ZOOM2);
    // The three zoom buttons take up 70 to 200, so what follows moves left by 130: this button
    // from 200 to 70, the slider from 374 to 244.
    EXPECT_EQ(button(ScrBase::SYSBTN_PAIDARK).x(), 70);
    EXPECT_EQ(button(ScrBase::SYSBTN_PAUSE).x(), 508 - 130);
    EXPECT_EQ(layer->volSlider->x(), 374 - 130);
    // A reset has to skip the hidden rows, or PAIDARK would return to 200.
    layer->resetSystemBar();   // the same places, laid out from the rows
    EXPECT_EQ(button(ScrBase::SYSBTN_PAIDARK).x(), 70);
    EXPECT_EQ(button(ScrBase::SYSBTN_EFFECTLOW).x(), 140);
}

TEST_F(SystemBarTest, MuteKeepsTheVolumeAndTheSliderSetsIt) {
    makeBar();
    // Muting sets the volume itself to 0 and the slider follows, while the earlier 0.5 is kept for
    // the second tap. One tap sends both volume events.
    click(ScrBase::SYSBTN_MUTE);
    EXPECT_EQ(GameScreen::volume(), 0);
    EXPECT_EQ(layer->volSlider->value(), 0);
    EXPECT_TRUE(marked(ScrBase::SYSBTN_MUTE));
    EXPECT_EQ(events, (std::vector<std::string>{"quorvane_bgmvolchanged", "quorvane_sevolchanged"}));
    click(ScrBase::SYSBTN_MUTE);
    EXPECT_EQ(GameScreen::volume(), 0.5);
    EXPECT_FALSE(marked(ScrBase::SYSBTN_MUTE));

    // The slider's track runs from 6 to 94 px: 0 at its left end, 0.3 at 6 + 0.3 × 88.
    const double left = layer->volSlider->x();
    // 3 px lies left of the track's start, so the value is held at 0 instead of going negative. A
    // volume of 0 marks the mute button even when the slider caused it.
    harness.tap(float(left + 3), 10);
    EXPECT_EQ(GameScreen::volume(), 0);
    EXPECT_TRUE(marked(ScrBase::SYSBTN_MUTE));
    events.clear();
    // The press alone sets the value, before any move: (32.4 − 6) / 88 = 0.3. It also goes into
    // saveVolume and takes the mute mark off. The tolerance is there because the touch position
    // passes through float.
    harness.touchBegin(0, float(left + 6 + 0.3 * 88), 10);
    EXPECT_NEAR(GameScreen::volume(), 0.3, 1e-6);
    EXPECT_NEAR(GameScreen::saveVolume, 0.3, 1e-6);
    EXPECT_FALSE(marked(ScrBase::SYSBTN_MUTE));
    // 374 + 300 = 674 is outside the 640 px scene, yet the slider that took the press still gets
    // the touch.
    harness.touchMove(0, float(left + 300), 10);   // past the end: the whole volume
    harness.touchEnd(0, float(left + 300), 10);
    EXPECT_EQ(GameScreen::volume(), 1);
    // The press and the move send two events each, and the release adds none.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SystemBarTest, MusicContrastLowSpecAndZoomToggleTheirSwitches) {
    makeBar();
    click(ScrBase::SYSBTN_BGM);
    EXPECT_EQ(GameScreen::BGMVolume(), 0);
    EXPECT_TRUE(marked(ScrBase::SYSBTN_BGM));
    click(ScrBase::SYSBTN_BGM);
    EXPECT_EQ(GameScreen::BGMVolume(), 1);
    click(ScrBase::SYSBTN_PAIDARK);
    EXPECT_FALSE(GameScreen::paiDark);
    EXPECT_FALSE(marked(ScrBase::SYSBTN_PAIDARK));
    click(ScrBase::SYSBTN_EFFECTLOW);
    EXPECT_TRUE(GameScreen::effectLow);
    EXPECT_TRUE(marked(ScrBase::SYSBTN_EFFECTLOW));
    click(ScrBase::SYSBTN_ZOOM2);
    click(ScrBase::SYSBTN_ZOOM2);   // the zoom it has: nothing
    // The zoom buttons share one mark, so choosing 2 takes it from ZOOM1. The single "scrsize:2"
    // in the log shows that the second tap sent nothing.
    EXPECT_EQ(layer->zoom(), 2);
    EXPECT_TRUE(marked(ScrBase::SYSBTN_ZOOM2));
    EXPECT_FALSE(marked(ScrBase::SYSBTN_ZOOM1));
    EXPECT_FALSE(marked(ScrBase::SYSBTN_ZOOM1_2));
    EXPECT_EQ(events, (std::vector<std::string>{"quorvane_bgmvolchanged", "quorvane_bgmvolchanged", "quorvane_paidark",
                                                "quorvane_effectlow", "scrsize:2"}));

    // This change doesn't come from the bar's own controls, so updateSystemControls has to bring
    // the mark and the slider into line.
    GameScreen::setVolume(0);
    layer->updateSystemControls();
    EXPECT_TRUE(marked(ScrBase::SYSBTN_MUTE));
    EXPECT_EQ(layer->volSlider->value(), 0);
}

TEST_F(SystemBarTest, TheFullScreenButtonSwitchesTheWindow) {
    makeBar();
    click(ScrBase::SYSBTN_FULLSCR);
    EXPECT_TRUE(rt::app::DisplayState::isFullScreen(rt::app::DisplayState::get(harness.app())));
    EXPECT_TRUE(marked(ScrBase::SYSBTN_FULLSCR));
    harness.step();
    click(ScrBase::SYSBTN_FULLSCR);
    EXPECT_EQ(rt::app::DisplayState::get(harness.app()), rt::app::DisplayState::NORMAL);
    EXPECT_FALSE(marked(ScrBase::SYSBTN_FULLSCR));
}

TEST_F(SystemBarTest, PauseLaysTheOverlayBelowTheBarAndStopsEveryTween) {
    makeBar();
    auto moving = std::make_shared<rt::gpu::Quad>(10, 10);
    auto tween = rt::tween::Tween::create(moving, 1.0);
    tween->moveTo(100, 0);
    auto running = rt::tween::Juggler::main().add(tween);

    click(ScrBase::SYSBTN_PAUSE);
    ASSERT_TRUE(layer->paused());
    EXPECT_TRUE(marked(ScrBase::SYSBTN_PAUSE));
    ASSERT_TRUE(layer->pauseBlack());
    // The overlay starts at 22 and is 458 px high, which keeps the bar's Pause button within reach
    // to end the pause.
    EXPECT_EQ(layer->pauseBlack()->y(), 22);
    ASSERT_TRUE(layer->btnResume());
    EXPECT_EQ(layer->btnResume()->text(), "再開") << "no atlas picture: the button says what it does";
    EXPECT_EQ(layer->btnMenu()->text(), "メニュー");
    EXPECT_TRUE(rt::tween::Juggler::paused());
    // Read after the pausing tap, since the tween may already have moved the object before it.
    const double stood = moving->x();
    harness.step(16, 10);
    EXPECT_EQ(moving->x(), stood) << "tweens stand still while paused";
    EXPECT_EQ(layer->pauseBlack()->height(), 480 - 22) << "the bar is left uncovered";

    harness.step();
    const auto shot = testpaths::scratchDir("system_bar") / "paused.png";
    harness.saveScreenshot(shot);
    std::cout << "paused with the bar: " << shot << "\n";

    harness.back();
    EXPECT_FALSE(layer->paused());
    EXPECT_FALSE(marked(ScrBase::SYSBTN_PAUSE));
    harness.step(16, 10);
    EXPECT_GT(moving->x(), stood);
    click(ScrBase::SYSBTN_PAUSE);
    click(ScrBase::SYSBTN_PAUSE);   // the bar's Pause ends a pause too
    EXPECT_FALSE(layer->paused());
    // The first tap sends PAUSED, Back sends RESUME and then PAUSED, and the last two taps send
    // one PAUSED each. So the bar's button ends a pause without a RESUME, and PAUSED marks the end
    // of a pause as well as its start.
    EXPECT_EQ(events, (std::vector<std::string>{"quorvane_paused", "quorvane_resume", "quorvane_paused",
                                                "quorvane_paused", "quorvane_paused"}));
}

TEST_F(SystemBarTest, TheTouchCatcherStaysBelowTheButtons) {
    makeBar();
    // The catcher is added after the bar and has to slip in underneath; on top it would take the
    // taps meant for the buttons.
    layer->setMouseEnabled(true);
    ASSERT_TRUE(layer->getChildIndex(layer->systemButtons.front()) > 0);
    int caught = 0;
    layer->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++caught; });
    click(ScrBase::SYSBTN_BGM);
    EXPECT_EQ(GameScreen::BGMVolume(), 0) << "the bar stays usable";
    harness.tap(300, 300);
    EXPECT_GT(caught, 0);
}

TEST_F(SystemBarTest, ScreenshotOfTheBarWithItsSlider) {
    makeBar();
    root->addChildAt(std::make_shared<rt::gpu::Quad>(640, 480, 0x2E7D32), 0);
    layer->volSlider->setValue(0.5);
    harness.step();
    const auto shot = harness.screenshot();
    harness.saveScreenshot(testpaths::scratchDir("system_bar") / "bar.png");
    // x 600 is past the right end of Pause at 508 + 60 = 568, so the pixel shows the bare bar. The
    // mask drops the alpha byte.
    EXPECT_EQ(shot.getPixel32(600, 10) & 0xFFFFFF, 0xF0F0F0u) << "the bar across the top";
    EXPECT_EQ(shot.getPixel32(600, 30) & 0xFFFFFF, 0x2E7D32u) << "the table below it";
    const double left = layer->volSlider->x();
    // At 0.5 the filling ends at 6 + 0.5 × 88 = 50 px, so 20 lies in the filled part and 80 in the
    // empty one.
    EXPECT_EQ(shot.getPixel32(int(left + 20), 10) & 0xFFFFFF, 0x7F0000u) << "the filled channel";
    EXPECT_EQ(shot.getPixel32(int(left + 80), 10) & 0xFFFFFF, 0xC0C0C0u) << "the empty channel";
}

// Only the second argument differs between the two calls, and it decides whether there is a bar.
// Without one the height is 0, and resetting the bar, updating its controls and ending a pause
// that never began must all pass quietly.
TEST(SystemBarHubTest, TheHubMakesTheBarOnlyWhenAskedTo) {
    GameScreen::initialize(true, true);
    EXPECT_EQ(GameScreen::scrBase->systemBarHeight(), 22);
    EXPECT_EQ(GameScreen::scrBase->systemButtons.size(), 9u);
    GameScreen::reset();
    GameScreen::initialize(true, false);
    EXPECT_EQ(GameScreen::scrBase->systemBarHeight(), 0);
    GameScreen::scrBase->resetSystemBar();
    GameScreen::scrBase->updateSystemControls();
    GameScreen::scrBase->setPaused(false);
    EXPECT_FALSE(GameScreen::scrBase->paused());
    GameScreen::reset();
}

}
