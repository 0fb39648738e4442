/*
 * Starts the whole spider solitaire application and checks what its first steps set up. start
 * builds the harness, then Main on its app, runs four frames and takes the game from the command
 * list; a test then steps on to the deal or to a given step. Textures, card back, volumes and the
 * screen size choice are static, so a test writes its settings before start, and TearDown puts the
 * shared state back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/ui/GpuMenu.h"
#include "room/RoomViewer.h"
#include "rt/audio/SoundChannel.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"
#include "SpiderNewGame.h"

namespace {

// The real application started headless, run until the game has set itself up.
class SpiderSetUpTest : public ::testing::Test {
protected:
    void start(int width = 360, int height = 640, const std::string& language = "en") {
        // The directories point to a scratch place before Main is built, so the application keeps
        // its files there from the start.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_setup")));
        harness = std::make_unique<testsupport::Harness>(width, height, language);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
    }
    // The start asks for a game; one suit is dealt.
    void runUntilTheDeal() { solitairetest::startNewGame(*harness, *spider); }
    void runUntil(int step) {
        // Gives up after 30 frames; the assertion then reports the step the machine is stuck in.
        for (int i = 0; i < 30 && spider->currentStep() != step; ++i) harness->step();
        ASSERT_EQ(spider->currentStep(), step);
    }
    void TearDown() override {
        // Released in reverse order of creation: the command comes from the running application,
        // which was itself built on the harness's app.
        spider.reset();
        main.reset();
        harness.reset();
        // Class-wide for a run; each test here is a run of its own.
        ComSpiderSolitaire::releaseAtlas();
        GpuSolitaireCard::releaseSelectTextures();
        SettingManager::statusCardback = SettingManager::DEFAULT_CARDBACK;
        SettingManager::statusBgmVolume = SettingManager::statusSeVolume = SettingManager::DEFAULT_VOLUME;
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<ComSpiderSolitaire> spider;
};

TEST_F(SpiderSetUpTest, TheFirstStepLoadsTexturesColumnsSoundsVolumesAndTheMenu) {
    // The two volumes differ, so a mix-up of music and effects would show. The card back number
    // becomes a two-digit texture name, 7 giving card_back07.
    SettingManager::statusCardback = 7;
    SettingManager::statusBgmVolume = 0.3;
    SettingManager::statusSeVolume = 0.7;
    start(360, 640, "ja");
    runUntilTheDeal();
    const auto& atlas = ComSpiderSolitaire::textureAtlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(ComSpiderSolitaire::textureCardBack(), atlas->getTexture("card_back07"));
    EXPECT_EQ(ComSpiderSolitaire::textureSelect(), atlas->getTexture("card_select"));
    EXPECT_EQ(spider->textureZoomingBaloon(), atlas->getTexture("zoombaloon"));
    EXPECT_EQ(spider->particleTexture(), atlas->getTexture("star2"));
    ASSERT_EQ(GpuSolitaireCard::selectBitmaps().size(), 4u);
    EXPECT_EQ(GpuSolitaireCard::selectBitmaps()[0].width(), 42);
    EXPECT_EQ(GpuSolitaireCard::selectBitmaps()[0].height(), 56);
    EXPECT_EQ(spider->tableaus().size(), 10u);
    EXPECT_EQ(spider->soundCount(), 11);
    EXPECT_FALSE(GameScreen::scrBase->showButtonsWhenPaused);
    EXPECT_EQ(GameScreen::directBGMVolume(), 0.3);
    EXPECT_EQ(GameScreen::volume(), 0.7);

    const auto& menu = spider->menu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->length(), 6);
    EXPECT_EQ(menu->getTextAt(0), "同じゲームをリトライ");
    // The text follows the language chosen at the start, while the tag stays the same English key,
    // so an entry can be told apart by its tag whatever text is shown.
    EXPECT_EQ(menu->getTagAt(0), "Retry Game");
    EXPECT_EQ(menu->getTextAt(5), "キャンセル");
    EXPECT_EQ(menu->getTagAt(5), "Cancel");
    EXPECT_EQ(menu->cancelId(), 5);

    // The four layers lie on the room layer in their order, the room as large as the viewport.
    const auto& room = *GameScreen::roomViewer;
    const int ui = room.getChildIndex(spider->baseUI());
    // The other layers are checked relative to this index, so it has to be a real one first.
    ASSERT_GE(ui, 0);
    EXPECT_EQ(room.getChildIndex(spider->baseSprite()), ui + 1);
    EXPECT_EQ(room.getChildIndex(spider->baseEffect()), ui + 2);
    EXPECT_EQ(room.getChildIndex(spider->baseUITop()), ui + 3);
    EXPECT_EQ(room.roomWidth(), 360);
    EXPECT_EQ(room.roomHeight(), 640);
    EXPECT_TRUE(GameScreen::commands->scrSizeChangeable);
}

TEST_F(SpiderSetUpTest, ACardBackTheAtlasLacksShowsTheFirstBack) {
    SettingManager::statusCardback = 99;
    start();
    runUntilTheDeal();
    // The atlas has no back for number 99, so the texture of number 0 is used instead.
    EXPECT_EQ(ComSpiderSolitaire::textureCardBack(), ComSpiderSolitaire::textureAtlas()->getTexture("card_back00"));
}

TEST_F(SpiderSetUpTest, TheLargeScreenChoiceStaysForTheRun) {
    start(640, 960);
    EXPECT_TRUE(ComSpiderSolitaire::largeScreen());
    // The choice was made at 640 by 960 and is static, so neither the smaller size nor a second
    // command changes it, and the atlas in use still has the 64 wide card.
    harness->resize(400, 700);
    harness->step(16, 3);
    CommandList other;
    ComSpiderSolitaire second(&other);
    EXPECT_TRUE(ComSpiderSolitaire::largeScreen()) << "a later command keeps the first choice";
    EXPECT_EQ(ComSpiderSolitaire::textureAtlas()->getTexture("card")->width(), 64);
}

TEST_F(SpiderSetUpTest, TheGameMusicPausesAndResumesWithTheApplication) {
    start();
    SpiderGame stored;
    stored.newDeal(1);   // taken up as a stored game, it starts without the deal's flights
    // The saved state goes inside a data element after the XML declaration. It is set before the
    // machine is stepped on to the main step, so the game starts from it rather than from a new
    // deal.
    GameScreen::commands->playStatus = std::string(rt::xml::Document::DECLARATION) + "\n<data>" +
                                       SpiderSaveDocument::write(stored.state()) + "</data>";
    runUntil(ComSpiderSolitaire::STEP_MAIN);
    EXPECT_EQ(spider->playing(), ComSpiderSolitaire::PLAYING_PLAY);
    const auto music = spider->bgmChannel(ComSpiderSolitaire::BGM_GAME);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->playing());
    EXPECT_NEAR(music->volume(), SettingManager::statusBgmVolume, 1e-6);
    // Deactivation stops the channel and lets the game forget it, so after activation the music
    // has to be fetched again by its number.
    GameScreen::commands->appDeactive();
    EXPECT_FALSE(music->playing());
    EXPECT_FALSE(spider->bgmChannel(ComSpiderSolitaire::BGM_GAME));
    GameScreen::commands->appActive();
    const auto again = spider->bgmChannel(ComSpiderSolitaire::BGM_GAME);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->playing());
}

}
