/*
 * Checks how ComSpiderSolitaire picks its texture atlas from the stage size, shares it through
 * static state, and carries on when the asset files are absent or damaged. Each test sets up a
 * harness of a given size and then has the fixture's CommandList make the command, which is the
 * step that loads the atlas. The atlas, the button regions, the size flag and GameScreen all
 * outlive a single test, so the fixture puts them back around each one. A loaded atlas is kept, so
 * a test that wants a new choice must call releaseAtlas first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/TextureRegionList.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// Collects trace lines while alive.
struct TraceLog {
    // The sink captures this, so the log must stay at one address until the destructor takes the
    // sink away.
    TraceLog() { rt::app::setTraceSink([this](const std::string& line) { lines.push_back(line); }); }
    ~TraceLog() { rt::app::setTraceSink(nullptr); }
    bool contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Points the game at another asset folder for one test.
struct AssetDir {
    explicit AssetDir(const std::filesystem::path& dir) : kept(std::getenv("SPIDER_ASSET_DIR")) {
        // The old value is already copied into kept, because the pointer from getenv may not
        // survive this call.
        setenv("SPIDER_ASSET_DIR", dir.c_str(), 1);
    }
    ~AssetDir() {
        if (kept.empty()) unsetenv("SPIDER_ASSET_DIR");
        else setenv("SPIDER_ASSET_DIR", kept.c_str(), 1);
    }
    std::string kept;
};

class SpiderAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The records it loads at construction come from a scratch home, never the user's.
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("spider_atlas")));
        // Drops an atlas an earlier test may have left, so the first command made here chooses
        // afresh.
        ComSpiderSolitaire::releaseAtlas();
    }
    void TearDown() override {
        ComSpiderSolitaire::releaseAtlas();
        QuorvaneButton::setTextureRegions(nullptr);
        QuorvaneButtonDisplayState::bigSize = false;
        GameScreen::reset();
    }

    // The command as the list makes it, on a device screen of the given size.
    std::shared_ptr<ComSpiderSolitaire> makeOn(testsupport::Harness& harness) {
        // The stage goes in before the command is made, because the atlas is chosen from its size
        // during creation.
        GameScreen::setNativeStage(&harness.app());
        return std::dynamic_pointer_cast<ComSpiderSolitaire>(list.createCommand(CommandList::COMMANDTYPE_SPIDERSOLITAIRE));
    }

    CommandList list;
};

TEST_F(SpiderAtlasTest, StageSizeChoosesTheLargeOrSmallAtlasInEitherOrientation) {
    struct Case {
        int width, height;
        bool large;
        double cardWidth;
    };
    // Large needs both a short side of 640 and a long side of 960: 640 x 959 falls one short on
    // the long side, and 600 x 1024 fails on the short side.
    for (const Case& c : {Case{360, 640, false, 42}, Case{640, 960, true, 64}, Case{960, 640, true, 64},
                          Case{640, 959, false, 42}, Case{600, 1024, false, 42}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Without this the second row would keep the small atlas of the first and its 42 wide
        // cards.
        ComSpiderSolitaire::releaseAtlas();
        testsupport::Harness harness(c.width, c.height);
        auto spider = makeOn(harness);
        EXPECT_EQ(spider->largeScreen(), c.large);
        EXPECT_EQ(QuorvaneButtonDisplayState::bigSize, c.large);
        ASSERT_TRUE(ComSpiderSolitaire::textureAtlas());
        EXPECT_EQ(ComSpiderSolitaire::textureAtlas()->getRegion("card_back00")->width, c.cardWidth);
        EXPECT_TRUE(spider->particleTexture());
    }
}

TEST_F(SpiderAtlasTest, AtlasIsSharedWithTheRegistryAndTheFrameworkButtonsAndKeptForTheRun) {
    testsupport::Harness harness(640, 960);
    GameScreen::textureRegions = std::make_shared<TextureRegionList>();
    auto first = makeOn(harness);
    const auto atlas = ComSpiderSolitaire::textureAtlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(GameScreen::textureRegions->textureAtlas, atlas);
    EXPECT_EQ(QuorvaneButton::textureRegions(), GameScreen::textureRegions);
    EXPECT_EQ(ComSpiderSolitaire::SCRSIZE_CX, 640);
    EXPECT_EQ(ComSpiderSolitaire::SCRSIZE_CY, 960);

    harness.resize(360, 640);   // a later command keeps what the first one chose
    auto second = makeOn(harness);
    // The 360 x 640 stage would have chosen the small atlas had none been loaded.
    EXPECT_EQ(ComSpiderSolitaire::textureAtlas(), atlas);
    EXPECT_TRUE(second);
    EXPECT_FALSE(list.scrSizeChangeable);
}

TEST_F(SpiderAtlasTest, MissingOrDamagedAtlasIsTracedAndButtonsArePainted) {
    // Read before AssetDir changes the variable, since the real picture is needed for the damaged
    // list case.
    const auto assets = std::filesystem::path(std::getenv("SPIDER_ASSET_DIR"));
    struct Case {
        const char* name;   // also the scratch folder's
        std::string png;   // "" leaves the file out
        std::string xml;
    };
    const std::string goodXml = R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="4" height="4"/></TextureAtlas>)";
    std::ifstream realPng(assets / "texture_s.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string goodPng((std::istreambuf_iterator<char>(realPng)), std::istreambuf_iterator<char>());
    // An empty picture would skip the writing of files below and turn the third case into a second
    // missing one.
    ASSERT_FALSE(goodPng.empty());
    for (const Case& c : {Case{"atlas_missing", "", ""}, Case{"atlas_bad_picture", "not a png", goodXml},
                          Case{"atlas_bad_list", goodPng, "<TextureAtlas><SubTexture name="}}) {
        SCOPED_TRACE(c.name);
        ComSpiderSolitaire::releaseAtlas();
        const auto dir = testpaths::scratchDir(c.name);
        if (!c.png.empty()) {
            std::ofstream(dir / "texture_s.png", std::ios::binary) << c.png;
            std::ofstream(dir / "texture_s.xml", std::ios::binary) << c.xml;
        }
        // Folder, log and harness must all be in place before makeOn, which reads the files and
        // writes the trace.
        AssetDir moved(dir);
        TraceLog log;
        testsupport::Harness harness(360, 640);
        std::shared_ptr<ComSpiderSolitaire> spider;
        ASSERT_NO_THROW(spider = makeOn(harness));
        ASSERT_TRUE(spider);
        // A 360 x 640 stage asks for the small atlas, so texture_s is the one name that matters
        // here.
        EXPECT_TRUE(log.contains("texture atlas texture_s not loaded"));
        EXPECT_FALSE(ComSpiderSolitaire::textureAtlas());
        EXPECT_FALSE(spider->particleTexture());
        ASSERT_TRUE(GameScreen::textureRegions);
        EXPECT_FALSE(GameScreen::textureRegions->textureAtlas);
        auto button = QuorvaneButton::create(QuorvaneButtonDisplayState::QUOBTN_STYLE_RESUME);
        EXPECT_GT(button->innerButton()->upState()->width(), 1) << "the painted look";
    }
}

}
