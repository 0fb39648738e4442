/*
 * Checks the static screen hub: building its layers, choosing the font, finding the native stage
 * and controlling the music. The hub's state is static and the sound registry is shared, so the
 * fixture resets both after each test. Tests that load a sound or need a stage create a harness
 * first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/ScrBase.h"
#include "game/TextureRegionList.h"
#include "room/RoomViewer.h"
#include "rt/gpu/Scene.h"
#include "support/Harness.h"

namespace {

class GameScreenTest : public ::testing::Test {
protected:
    ~GameScreenTest() override {
        GameScreen::reset();
        GameSoundFactory::clear();
    }
};

// The overlay starts at black level 1, so whatever lies behind it stays hidden until a fade.
TEST_F(GameScreenTest, InitializeBuildsTheLayersBehindAFullyBlackOverlay) {
    GameScreen::initialize(true, false);
    ASSERT_TRUE(GameScreen::scrBase);
    ASSERT_TRUE(GameScreen::roomViewer);
    ASSERT_TRUE(GameScreen::textureRegions);
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 1);
    EXPECT_FALSE(GameScreen::scrBase->parent());   // the shell adds the layers itself
    EXPECT_FALSE(GameScreen::roomViewer->parent());
    EXPECT_FALSE(GameScreen::roomViewer->showItemTip());
    EXPECT_EQ(GameScreen::roomViewer->scaleX(), 1);
    EXPECT_EQ(GameScreen::scrBase->systemBarHeight(), 0);
    GameScreen::setSystemInfo("info");
    EXPECT_EQ(GameScreen::systemInfo(), "info");
}

TEST_F(GameScreenTest, FontFaceFollowsTheLanguage) {
    GameScreen::lang = "en";
    GameScreen::initialize(false, false, 0, false);
    EXPECT_EQ(GameScreen::fontFace, "_arial");
    // Reset also drops the language, so the second initialize no longer sees "en" and picks the
    // Japanese face.
    GameScreen::reset();
    GameScreen::initialize(false, false, 0, false);
    EXPECT_EQ(GameScreen::fontFace, "_ゴシック");
}

TEST_F(GameScreenTest, SystemInfoNeedsTheOverlay) {
    EXPECT_THROW(GameScreen::systemInfo(), std::logic_error);
    EXPECT_THROW(GameScreen::setSystemInfo("x"), std::logic_error);
}

TEST_F(GameScreenTest, NativeStageIsTheStoredOneUntilTheSceneGraphExists) {
    testsupport::Harness harness;
    // A made-up address that is compared and not followed. It shows that the stored pointer comes
    // back as given until gpu is set.
    auto* stored = reinterpret_cast<rt::app::Application*>(0x10);
    GameScreen::setNativeStage(stored);
    EXPECT_EQ(GameScreen::nativeStage(), stored);
    rt::gpu::Scene scene(harness.app());
    GameScreen::gpu = &scene;
    EXPECT_EQ(GameScreen::nativeStage(), &harness.app());
}

TEST_F(GameScreenTest, PlayBGMStopsTheOldMusicBeforeAskingForTheNew) {
    // Music 0 means silence: the number is recorded but no sound is loaded, so this works before
    // the harness exists.
    GameScreen::playBGM(0);
    EXPECT_EQ(GameScreen::curBGM, 0);
    EXPECT_FALSE(GameScreen::soundBGM);

    testsupport::Harness harness;
    // The click sound plays the part of the old music, as it can be loaded here.
    GameScreen::soundBGM = GameSoundFactory::add(GameSound::CLICK_NAME);
    // No music exists in this application: the registry refuses it after the old one stopped.
    try {
        GameScreen::playBGM(5);
        FAIL() << "music 5 should not load";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot load sound/bgm5.mp3");
    }
    // The number is recorded and the old sound released before the load is tried, so a failed load
    // leaves curBGM at 5 with no music.
    EXPECT_EQ(GameScreen::curBGM, 5);
    EXPECT_FALSE(GameScreen::soundBGM);
    EXPECT_FALSE(GameSoundFactory::find(GameSound::CLICK_NAME));
}

TEST_F(GameScreenTest, MusicVolumeFollowsTheLevelsUnlessADirectVolumeIsSet) {
    testsupport::Harness harness;
    GameScreen::soundBGM = GameSoundFactory::add(GameSound::CLICK_NAME);
    GameScreen::setVolume(0.5);
    GameScreen::setBGMFadeVolume(0.5);
    // The levels multiply: volume 0.5 times fade 0.5 gives 0.25.
    EXPECT_DOUBLE_EQ(GameScreen::soundBGM->volume(), 0.25);
    GameScreen::setBGMVolume(0);
    EXPECT_DOUBLE_EQ(GameScreen::soundBGM->volume(), 0);
    GameScreen::setBGMVolume(1);
    GameScreen::setDirectBGMVolume(0);
    EXPECT_DOUBLE_EQ(GameScreen::soundBGM->volume(), 0);   // silent whatever the volume says
    GameScreen::setVolume(1);
    EXPECT_DOUBLE_EQ(GameScreen::soundBGM->volume(), 0);
    // A negative direct volume hands control back to the levels. The volume of 1 set in the
    // meantime was kept, so with fade 0.5 the result is 0.5.
    GameScreen::setDirectBGMVolume(-1);
    EXPECT_DOUBLE_EQ(GameScreen::soundBGM->volume(), 0.5);
}

}
