/*
 * Plays a scene-script game through the real application, from the title into the game, to the
 * game over and back, and checks both the list's state and the pixels shown. The fixture writes a
 * changed game text into a scratch asset folder, starts Main on it, then puts a command in front
 * of the list that the tests can make lose. A test advances frames until a condition holds, taps a
 * button and goes on to the next screen. The state lives in GameScreen's statics, so the asset
 * variable must be set before the frames that load the game.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Main.h"
#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/GameSetting.h"
#include "game/ScrBase.h"
#include "item/AnimeBitmap.h"
#include "room/RoomViewer.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/codec/Base64.h"
#include "rt/fs/Directories.h"
#include "support/FakeWeb.h"
#include "support/Harness.h"
#include "support/ItemWriter.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string. Binary mode keeps the line ends as they are,
// so the changed text can be written back without altering its other lines.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game's assets with its game text changed into a framework game: a scene script (with no
// command of its own, so the Spider game follows it) and an English title picture, which offers
// the language button.
fs::path sceneGameAssets() {
    const fs::path real = testpaths::assetDir();
    const fs::path dir = testpaths::scratchDir("scene_assets");
    for (const auto& entry : fs::directory_iterator(real)) {
        if (entry.path().filename() != "game") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    }
    fs::create_directory(dir / "game");
    for (const auto& entry : fs::directory_iterator(real / "game")) {
        // A write through a link would land in the real assets, so the file that is to differ gets
        // no link. That is also why "game" is made as a real directory instead of being linked
        // whole.
        if (entry.path().filename() != "spider.ini") fs::create_symlink(entry.path(), dir / "game" / entry.path().filename());
    }
    std::string ini = readFile(real / Main::GAME_TEXT_NAME);
    // 9 is the length of "gamedata=". The encoded value runs from there to the end of its line,
    // and only that stretch is replaced, so the other entries stay.
    const size_t start = ini.find("gamedata=") + 9;
    const size_t end = ini.find_first_of("\r\n", start);
    const auto bytes = rt::codec::Base64::decode(ini.substr(start, end - start));
    std::string xml(bytes.begin(), bytes.end());
    // The 9 characters of the opening Setting tag are swapped for the whole Scene element, the
    // same tag again and the title file as the setting's first child.
    xml.replace(xml.find("<Setting>"), 9, "<Scene><Version>101</Version></Scene><Setting><TitleFileEn>title_en.png</TitleFileEn>");
    ini.replace(start, end - start, rt::codec::Base64::encode(rt::codec::ByteView(reinterpret_cast<const uint8_t*>(xml.data()), xml.size())));
    std::ofstream(dir / Main::GAME_TEXT_NAME, std::ios::binary) << ini;
    return dir;
}

// A command of the scene that hands over to the game at once and goes on being updated beside
// it; the test decides when the game is lost.
class LosingCommand : public Command {
public:
    using Command::Command;
    void update() override {
        // The result is written again on each update while the flag is set, so one change by the
        // test is enough whichever frame comes next.
        if (lose) owner()->lastResult = CommandList::GAMERESULT_FAIL;
        if (!handedOver) {
            handedOver = true;
            // Called once per play: the base update is what hands over to the next command, and
            // the flag keeps later updates from repeating it.
            Command::update();
        }
    }
    // Clearing both flags lets the same object be played again after a replay; a flag left set
    // would lose the new game at once.
    void finalize() override {
        lose = false;
        handedOver = false;
        Command::finalize();
    }
    // Without this the updates would end with the hand-over, and a loss set later would never
    // reach the list.
    bool callAfterFinishing() const override { return true; }
    bool lose = false;
    bool handedOver = false;
};

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SPIDER_ASSET_DIR", sceneGameAssets().c_str(), 1);
        rt::fs::Directories::setCurrent(
            rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("scene_home")));
        main = std::make_unique<Main>(harness.app());
        // The first frame shows the waiting text, the second loads the game, so the command list
        // can be examined after the third.
        harness.step(16, 3);
        ASSERT_TRUE(GameScreen::commands);
        CommandList& list = *GameScreen::commands;
        ASSERT_TRUE(list.showTitleScreen) << "a scene-script game opens on the title";
        losing = std::make_shared<LosingCommand>(&list);
        list.items.insert(list.items.begin(), losing);
        // The list has already begun with its old first item; starting over makes the inserted
        // command the first one played.
        list.rewind();
    }
    void TearDown() override {
        main.reset();
        unsetenv("SPIDER_ASSET_DIR");
    }

    CommandList& list() { return *GameScreen::commands; }
    // The condition is tested before each frame, so one that already holds costs none. A failed
    // assertion here leaves only this helper; the calling test runs on.
    void runUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) harness.step();
        ASSERT_TRUE(done());
    }
    void tapButton(const std::shared_ptr<QuorvaneButton>& button) {
        ASSERT_TRUE(button);
        harness.tap(static_cast<float>(button->x() + button->width() / 2), static_cast<float>(button->y() + button->height() / 2));
    }
    void titleShown() {
        // An alpha of exactly 1 and a black level of 0 mean both fades are over, so taps and
        // pixels are taken from the settled title.
        runUntil([this] { return list().btnStart && list().btnStart->alpha() == 1 && GameScreen::scrBase->blackLevel() == 0; });
    }
    void shot(const std::string& name) { harness.saveScreenshot(lookDir / (name + ".png")); }
    uint32_t pixelAt(const std::shared_ptr<QuorvaneButton>& button) const {
        return harness.screenshot().getPixel32(static_cast<int>(button->x() + button->width() / 2),
                                               static_cast<int>(button->y() + button->height() / 2));
    }

    // Declared before main, which is built on its application and so must be destroyed first.
    testsupport::Harness harness;
    testsupport::FakeWeb web;
    std::unique_ptr<Main> main;
    std::shared_ptr<LosingCommand> losing;
    fs::path lookDir = testpaths::scratchDir("scene_look");
};

TEST_F(MainSceneTest, TitleToTheGameThroughTheLanguageSwitchAndStart) {
    titleShown();
    shot("title_en");
    EXPECT_NE(pixelAt(list().btnStart) & 0xFFFFFF, 0u) << "the Start button shows over the black";
    ASSERT_TRUE(list().btnLanguage());
    // The button names the language it would switch to: Japanese while the game is in English, and
    // the other way round after the tap.
    EXPECT_EQ(list().btnLanguage()->text(), "日本語");

    tapButton(list().btnLanguage());
    runUntil([] { return GameScreen::lang.empty(); });
    titleShown();
    EXPECT_EQ(list().btnLanguage()->text(), "English");
    shot("title_ja");

    tapButton(list().btnStart);
    runUntil([this] { return list().currentStep() == CommandList::STEP_MAIN; });
    EXPECT_FALSE(list().btnStart);
    EXPECT_FALSE(list().btnLanguage());
    harness.step(16, 60);
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 0) << "the game cleared the black";
    shot("game");
}

TEST_F(MainSceneTest, GameOverToReplayAndToTheMenu) {
    titleShown();
    tapButton(list().btnStart);
    runUntil([this] { return list().currentStep() == CommandList::STEP_MAIN; });
    harness.step(16, 30);
    // The replay deals a new game that asks again, so the same step is repeated further down.
    harness.back();   // the Spider game behind asks for a game; its dialog would cover the buttons
    harness.step(16, 30);

    losing->lose = true;
    runUntil([this] { return list().btnReplay() && list().btnReplay()->alpha() == 1; });
    EXPECT_EQ(GameScreen::caption(), "GAME OVER");
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 0.7);
    EXPECT_TRUE(list().webView()) << "the icon banner";
    shot("game_over");

    tapButton(list().btnReplay());
    runUntil([this] { return list().currentStep() == CommandList::STEP_MAIN; });
    EXPECT_FALSE(list().btnReplay());
    EXPECT_FALSE(list().btnMenu);
    EXPECT_EQ(GameScreen::caption(), "");
    EXPECT_FALSE(list().webView());
    harness.step(16, 60);
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 0) << "a new game";
    shot("replayed");
    harness.back();
    harness.step(16, 30);

    losing->lose = true;
    runUntil([this] { return list().btnMenu && list().btnMenu->alpha() == 1; });
    tapButton(list().btnMenu);
    titleShown();
    EXPECT_FALSE(list().btnReplay());
    shot("menu_title");
}


// The title item behind the title screen: once centred in the band below the title, once tiled
// over the whole screen; both go when the game starts.
TEST_F(MainSceneTest, TitlePicturesShowCentredOrTiledBehindTheTitle) {
    ASSERT_EQ(GameScreen::roomViewer->loadItemFromString(
                  testsupport::ItemWriter::record(testsupport::ItemWriter::sample(100, 50), 777)), "");
    // The number matches the id the item was recorded under, which is how the title finds its
    // picture.
    GameSetting& setting = *list().gameSetting;
    setting.titleBGImage = 777;
    setting.titleBGZoom = 1;
    for (const bool tiled : {false, true}) {
        setting.titleBGTiled = tiled;
        // Rewinding after the setting is changed brings the title back with the new layout, in the
        // same running application.
        list().rewind();
        titleShown();
        shot(tiled ? "title_tiled" : "title_single");
        const auto& pictures = list().titlePictures.pictures();
        ASSERT_FALSE(pictures.empty());
        // From here the local image hides the fixture's method of the same name, so the picture is
        // saved before it.
        const auto shot = harness.screenshot();
        const auto colourAt = [&](double x, double y) { return shot.getPixel32(int(x), int(y)) & 0xFFFFFF; };
        if (!tiled) {
            ASSERT_EQ(pictures.size(), 1u);
            const auto r = pictures[0]->curBitmap->bounds(GameScreen::gpu->stage().get());
            EXPECT_NEAR(r.x + r.width / 2, 180, 1) << "centred across";
            // For a picture drawn 100 by 50 this point is 20 across and 42.5 down from its corner.
            EXPECT_EQ(colourAt(r.x + r.width * 0.2, r.y + r.height * 0.85), 0x5AA0E6u) << "the item's body colour";
            EXPECT_EQ(colourAt(10, 10), colourAt(350, 630)) << "the rest of the screen is the title ground";
        } else {
            // Each corner of the screen shows some of a tile's body.
            const auto bodyNear = [&](int x0, int y0) {
                // A tile's body need not fill the tile, so a 20 by 20 square is searched instead
                // of one pixel. The square starting at 340, 620 ends exactly at the 360 by 640
                // screen's edge.
                for (int y = y0; y < y0 + 20; ++y)
                    for (int x = x0; x < x0 + 20; ++x)
                        if (colourAt(x, y) == 0x5AA0E6u) return true;
                return false;
            };
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {340, 0}, {0, 620}, {340, 620}})
                EXPECT_TRUE(bodyNear(x, y)) << "a tile reaches the corner at " << x << "," << y;
        }
        tapButton(list().btnStart);
        runUntil([this] { return list().currentStep() == CommandList::STEP_MAIN; });
        EXPECT_FALSE(list().titlePictures.container()) << "starting the game removes them";
    }
}

}
