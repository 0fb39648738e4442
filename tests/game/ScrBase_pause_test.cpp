/*
 * Tests the pause overlay that ScrBase puts up and takes down, with real taps, Back key presses
 * and screenshots. Pausing builds a dim layer with optional Resume and Menu buttons; leaving it
 * goes through a button or the Back key, and the inherited event log shows which route was taken.
 * A counting command stands in the published list to catch what the Menu button asks for. Further
 * tests cover the system bar, whose buttons close up when one is hidden.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/TextureRegionList.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/tween/Juggler.h"
#include "ScrBaseTesting.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using State = QuorvaneButtonDisplayState;

// Counts the termination requests the Menu button passes on through the command list.
struct Terminated : Command {
    using Command::Command;
    void terminate() override { ++calls; }
    int calls = 0;
};

// The pause overlay in a running scene, with the command list the shell publishes.
class PauseOverlayTest : public ScrBaseSceneFixture {
protected:
    // The base constructor has already run, so the layer is in the scene and its events are being
    // logged before the list is published.
    PauseOverlayTest() {
        GameScreen::scrBase = layer;
        GameScreen::commands = &list;
        list.addCommand(command);
    }
    ~PauseOverlayTest() override {
        rt::tween::Juggler::main().purge();
        // Members are destroyed right after this body and before the base destructor releases the
        // layer, so a pointer left here would dangle while the layer is taken down.
        GameScreen::commands = nullptr;   // the list goes before the layer
    }

    // Taps the middle of the button, measured relative to root so that the parents' offsets are
    // included. The position is worked out before the tap, because the tap may remove the button.
    void tapOn(const QuorvaneButton& button) {
        const auto box = button.bounds(root.get());
        harness.tap(float(box.x + box.width / 2), float(box.y + box.height / 2));
    }

    // Pauses with the game's atlas of that name installed, as the Spider game installs it.
    void expectPicturesFrom(const std::string& atlasName);

    CommandList list;
    // Built with a pointer to list, so it has to stay declared after it.
    std::shared_ptr<Terminated> command = std::make_shared<Terminated>(&list);
};

TEST_F(PauseOverlayTest, PausingMakesResumeAndMenuCentredAtFullOpacity) {
    layer->setPaused(true);
    auto resume = layer->btnResume(), menu = layer->btnMenu();
    ASSERT_TRUE(resume && menu);
    EXPECT_EQ(resume->style(), State::QUOBTN_STYLE_RESUME);
    EXPECT_EQ(menu->style(), State::QUOBTN_STYLE_MENU);
    for (const auto& [button, y] : {std::pair{resume, 180.0}, std::pair{menu, 280.0}}) {
        EXPECT_EQ(button->parent(), layer->pauseBlack());
        EXPECT_DOUBLE_EQ(button->x(), (360 - button->width()) / 2);
        EXPECT_EQ(button->y(), y);
        EXPECT_EQ(button->alpha(), 1) << "no fade while paused";
    }
    // No tween is waiting either, so the opacity of 1 is the settled state and not the start of an
    // animation.
    EXPECT_TRUE(rt::tween::Juggler::main().empty());

    // A turn of the phone while paused keeps them centred.
    GameScreen::scrWidth = 640;
    GameScreen::scrHeight = 360;
    layer->resize(640, 360);
    EXPECT_DOUBLE_EQ(resume->x(), (640 - resume->width()) / 2);

    GameScreen::scrWidth = 360;
    GameScreen::scrHeight = 640;
    layer->resize(360, 640);
    root->addChildAt(std::make_shared<rt::gpu::Quad>(360, 640, 0x2E7D32), 0);   // a table under the dim
    harness.step();
    const auto shot = testpaths::scratchDir("pause_overlay") / "paused.png";
    harness.saveScreenshot(shot);
    std::cout << "pause overlay screenshot: " << shot << "\n";
}

// Bright pixels (a caption or symbol) inside a button's box on the screenshot, row by row.
std::vector<int> brightRows(const rt::draw::BitmapData& shot, const rt::gpu::Rectangle& box) {
    std::vector<int> rows;
    for (int y = int(box.y); y < int(box.y + box.height); ++y) {
        int bright = 0;
        for (int x = int(box.x); x < int(box.x + box.width); ++x) {
            const uint32_t p = shot.getPixel32(x, y);
            // Adds 1 only when red, green and blue are all above 200, so a strongly coloured pixel
            // does not count as light.
            bright += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        }
        rows.push_back(bright);
    }
    return rows;
}

// With the game's own atlas installed, as the Spider game installs it, the two buttons show their
// pictures: each its atlas size, a light word and symbol on a dark face, and not the same picture.
TEST_F(PauseOverlayTest, WithTheGameAtlasResumeAndMenuShowTheirPictures) {
    for (const std::string name : {"texture_s", "texture_m"}) {
        SCOPED_TRACE(name);
        expectPicturesFrom(name);
    }
}

// Installs the named atlas, pauses, and compares each button with its atlas picture, first by size
// and then by pixels on a screenshot. It runs twice within one test, so it also undoes its own
// setup.
void PauseOverlayTest::expectPicturesFrom(const std::string& atlasName) {
    const auto assets = testpaths::assetDir();
    auto atlas = rt::gpu::TextureAtlas::fromFiles(assets / (atlasName + ".png"), assets / (atlasName + ".xml"));
    GameScreen::textureRegions = std::make_shared<TextureRegionList>();
    GameScreen::textureRegions->textureAtlas = atlas;
    // Has to come before setPaused(true), which is when the buttons are made.
    QuorvaneButton::setTextureRegions(GameScreen::textureRegions);
    // A green table at the back. Its channels are 46, 125 and 50, far below the 200 needed to
    // count as bright.
    root->addChildAt(std::make_shared<rt::gpu::Quad>(360, 640, 0x2E7D32), 0);
    layer->setPaused(true);
    harness.step();
    const auto shot = harness.screenshot();
    harness.saveScreenshot(testpaths::scratchDir("pause_overlay_" + atlasName) / "paused.png");

    std::vector<std::vector<int>> looks;
    for (const auto& [button, style] : {std::pair{layer->btnResume(), 11}, std::pair{layer->btnMenu(), 10}}) {
        const auto picture = atlas->getTexture("__QuorvaneButton" + std::to_string(style));
        ASSERT_TRUE(picture) << style;
        EXPECT_EQ(button->width(), picture->width());
        EXPECT_EQ(button->height(), picture->height());
        const auto box = button->bounds(root.get());
        // Keeps the box within the screenshot's width, as brightRows reads each column of it.
        ASSERT_GE(box.x, 0);
        ASSERT_LE(box.x + box.width, 360);
        const auto rows = brightRows(shot, box);
        const int bright = std::accumulate(rows.begin(), rows.end(), 0);
        // More than 2 % and less than 40 % must be bright. A 100 × 50 button would need over 100
        // and under 2000 such pixels: enough for a word, too few for a light face.
        EXPECT_GT(bright, box.width * box.height * 0.02) << "no caption on style " << style;
        EXPECT_LT(bright, box.width * box.height * 0.4) << "not a dark face on style " << style;
        // Samples a point near the left edge, three quarters of the way down. Its three channels
        // together must stay below 3 × 112 = 336.
        const uint32_t face = shot.getPixel32(int(box.x + 12), int(box.y + box.height * 0.75));
        EXPECT_LT((face >> 16 & 0xFF) + (face >> 8 & 0xFF) + (face & 0xFF), 3 * 0x70) << "face " << std::hex << face;
        looks.push_back(rows);
    }
    EXPECT_NE(looks[0], looks[1]);
    // Ends the pause and removes the table, so the next atlas name starts from the same scene with
    // newly made buttons. The atlas given to QuorvaneButton is static and would otherwise carry
    // over into later tests.
    layer->setPaused(false);
    root->removeChildAt(0);
    QuorvaneButton::setTextureRegions(nullptr);
}

TEST_F(PauseOverlayTest, ResumeButtonSendsResumeThenPausedAndTakesTheButtonsAway) {
    layer->setPaused(true);
    // Holds its own pointer, so the button's parent can still be checked after the layer has let
    // go of it.
    auto resume = layer->btnResume();
    harness.step();
    tapOn(*resume);
    // "resume" arrives between the two pause changes, and the layer already answers false to
    // paused() when the last event is sent.
    EXPECT_EQ(events, (std::vector<std::string>{"paused:1", "resume", "paused:0"}));
    EXPECT_FALSE(layer->btnResume());
    EXPECT_FALSE(layer->btnMenu());
    EXPECT_FALSE(layer->pauseBlack());
    EXPECT_FALSE(resume->parent());
    EXPECT_FALSE(rt::tween::Juggler::paused());
    // With nothing paused, the call reports that it had nothing to resume.
    EXPECT_FALSE(layer->resumeByBackKey());
    EXPECT_EQ(command->calls, 0);
}

TEST_F(PauseOverlayTest, MenuButtonUnpausesWithoutResumeAndAsksTheCommandToTerminate) {
    layer->setPaused(true);
    harness.step();
    tapOn(*layer->btnMenu());
    // Leaving by Menu gives no "resume" entry, which is how a listener can tell it from a real
    // return to the game. The request goes to the command instead, exactly once.
    EXPECT_EQ(events, (std::vector<std::string>{"paused:1", "paused:0"}));
    EXPECT_EQ(command->calls, 1);
    EXPECT_FALSE(layer->pauseBlack());

    harness.back();   // no longer paused: the Back key is left to the application
    // The count stays at two, so the key press caused no further pause or resume event.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PauseOverlayTest, WithoutButtonsOnlyTheDimQuadShowsAndBackStillResumes) {
    // Set before pausing, because the buttons are made at that moment.
    layer->showButtonsWhenPaused = false;   // as the Spider game sets it
    layer->setPaused(true);
    EXPECT_FALSE(layer->btnResume());
    // The one child is the dim quad itself; with the buttons there would be more.
    EXPECT_EQ(layer->pauseBlack()->numChildren(), 1);
    harness.back();
    EXPECT_EQ(events, (std::vector<std::string>{"paused:1", "resume", "paused:0"}));
}

// With no bar built, systemButtons is empty, so each of these indices points past its end and
// hiding must do nothing.
TEST_F(PauseOverlayTest, HideSysBtnWithoutASystemBarChangesNothing) {
    for (int n : {ScrBase::SYSBTN_EFFECTLOW, ScrBase::SYSBTN_PAIDARK, ScrBase::SYSBTN_ZOOM1_2, ScrBase::SYSBTN_ZOOM1,
                  ScrBase::SYSBTN_ZOOM2})
        layer->hideSysBtn(n);
    EXPECT_EQ(layer->systemBarHeight(), 0);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(PauseOverlayTest, HideSysBtnMovesTheLaterButtonsOverTheHiddenOneAndItsGap) {
    // Buttons as a bar lays them: 60 px apart from x 0, one per SYSBTN_ index.
    for (int i = 0; i <= ScrBase::SYSBTN_PAUSE; ++i) {
        auto button = QuorvaneButton::create();
        button->resize(59, 20);
        button->setX(60 * i);
        // The position in this list is what hideSysBtn takes as its index, so the buttons must be
        // pushed in SYSBTN_ order.
        layer->systemButtons.push_back(button);
    }
    const double width = layer->systemButtons[0]->paintWidth();
    layer->hideSysBtn(ScrBase::SYSBTN_ZOOM1_2);
    layer->hideSysBtn(ScrBase::SYSBTN_ZOOM1);
    layer->hideSysBtn(ScrBase::SYSBTN_ZOOM2);
    layer->hideSysBtn(ScrBase::SYSBTN_MUTE);   // never hidden
    EXPECT_FALSE(layer->systemButtons[ScrBase::SYSBTN_ZOOM2]->visible());
    EXPECT_TRUE(layer->systemButtons[ScrBase::SYSBTN_MUTE]->visible());
    // This button starts at 60 × 4 = 240 and moves left at each of the three hides, by one painted
    // width plus a gap, the gaps adding up to 10. If the painted width were 59, it would end at
    // 240 - 177 - 10 = 53.
    EXPECT_DOUBLE_EQ(layer->systemButtons[ScrBase::SYSBTN_PAIDARK]->x(), 60 * 4 - 3 * width - 10);
    // Stands before the hidden buttons, so it stays where it was: only later ones close up.
    EXPECT_DOUBLE_EQ(layer->systemButtons[ScrBase::SYSBTN_FULLSCR]->x(), 0);
}

}
