/*
 * Checks how the player's settings are written out and read back, as XML text and as a map of
 * std::any values. The settings are static, so the fixture sets all nine before each test, and a
 * trace sink collects the lines reported while loading. Most tests set known values, load a
 * fragment, then look at the statics or at the text saved from them. Three outcomes are kept
 * apart: a value in range is taken, a number out of range gives the default, and a text that is no
 * number changes nothing.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/GameScreen.h"
#include "game/solitaire/spider/SettingManager.h"
#include "rt/app/Application.h"
#include "rt/xml/Document.h"

namespace {

class SettingManagerTest : public ::testing::Test {
protected:
    // The statics outlive each test, so they are set here by hand. These values have to agree with
    // DEFAULTS below.
    SettingManagerTest() {
        rt::app::setTraceSink([this](const std::string& line) { traced.push_back(line); });
        SettingManager::statusLayout = SettingManager::LAYOUTTYPE_RIGHT;
        SettingManager::statusSmartCardLayout = false;
        SettingManager::statusSlideSelection = true;
        SettingManager::statusUndoWithBackButton = true;
        SettingManager::statusShowHideToolbarByTouchScreen = true;
        SettingManager::statusWallpaper = -8;
        SettingManager::statusCardback = 0;
        SettingManager::statusBgmVolume = 0.5;
        SettingManager::statusSeVolume = 0.5;
    }
    // The sink's lambda holds this, so it has to go before the fixture does.
    ~SettingManagerTest() override { rt::app::setTraceSink(nullptr); }

    // The added element gives the fragment the single root that XML demands.
    static void load(const std::string& content) {
        const auto document = rt::xml::Document::parse("<data>" + content + "</data>");
        SettingManager::loadConfigFromXml(document.root());
    }
    // Joins the pieces with nothing between them, so one comparison covers values, spelling and
    // order.
    static std::string saved() {
        std::vector<std::string> data;
        SettingManager::saveConfigToArray(data);
        std::string text;
        for (const auto& e : data) text += e;
        return text;
    }

    std::vector<std::string> traced;
};

const std::string DEFAULTS =
    "<layout>1</layout><smartCardLayout>false</smartCardLayout><slideSelection>true</slideSelection>"
    "<undoWithBackButton>true</undoWithBackButton><showHideToolbarByTouchScreen>true</showHideToolbarByTouchScreen>"
    "<bgmVolume>0.5</bgmVolume><seVolume>0.5</seVolume><wallpaper>-8</wallpaper><cardback>0</cardback>";

TEST_F(SettingManagerTest, DefaultsAreWrittenInOrder) {
    EXPECT_EQ(saved(), DEFAULTS);
    // A gradient's number plus 8 is its place in the table: -8 is entry 0 and -1 is entry 7.
    EXPECT_EQ(SettingManager::WALLPAPER_COLORS[-8 + 8].top, 0x007800u);
    EXPECT_EQ(SettingManager::WALLPAPER_COLORS[-8 + 8].bottom, 0x000700u);
    EXPECT_EQ(SettingManager::WALLPAPER_COLORS[-1 + 8].top, 0x363636u);
    EXPECT_EQ(SettingManager::WALLPAPER_COLORS[-1 + 8].bottom, 0x000000u);
}

TEST_F(SettingManagerTest, StoredValuesReadBack) {
    const std::string stored =
        "<layout>0</layout><smartCardLayout>true</smartCardLayout><slideSelection>false</slideSelection>"
        "<undoWithBackButton>false</undoWithBackButton><showHideToolbarByTouchScreen>false</showHideToolbarByTouchScreen>"
        "<bgmVolume>0.25</bgmVolume><seVolume>1</seVolume><wallpaper>62</wallpaper><cardback>16</cardback>";
    load(stored);
    EXPECT_EQ(saved(), stored);
    // Loading also hands both volumes on to GameScreen, so the sound follows without a further
    // call.
    EXPECT_EQ(GameScreen::directBGMVolume(), 0.25);
    EXPECT_EQ(GameScreen::volume(), 1.0);
    EXPECT_TRUE(traced.empty());
}

// Each stored value is outside its range: the setting takes its default and the trace says so.
TEST_F(SettingManagerTest, HostileValuesFallBackToTheDefault) {
    struct Case {
        std::string stored;
        std::string expectedElement;
    };
    // 4294967300 is 2^32 + 4. A range check made after narrowing to 32 bits would see 4, a valid
    // card back, and let it through. 1e999 is too large for a double.
    const std::vector<Case> cases = {
        {"<layout>2</layout>", "<layout>1</layout>"},
        {"<layout>-1</layout>", "<layout>1</layout>"},
        {"<layout>99999999999999999999999</layout>", "<layout>1</layout>"},
        {"<cardback>17</cardback>", "<cardback>0</cardback>"},
        {"<cardback>-1</cardback>", "<cardback>0</cardback>"},
        {"<cardback>4294967296</cardback>", "<cardback>0</cardback>"},   // would wrap to 0 in 32 bits anyway
        {"<cardback>4294967300</cardback>", "<cardback>0</cardback>"},   // would wrap to 4
        {"<wallpaper>63</wallpaper>", "<wallpaper>-8</wallpaper>"},
        {"<wallpaper>99999999999</wallpaper>", "<wallpaper>-8</wallpaper>"},
        {"<bgmVolume>1.0001</bgmVolume>", "<bgmVolume>0.5</bgmVolume>"},
        {"<bgmVolume>-0.1</bgmVolume>", "<bgmVolume>0.5</bgmVolume>"},
        {"<bgmVolume>1e999</bgmVolume>", "<bgmVolume>0.5</bgmVolume>"},
        {"<seVolume>2</seVolume>", "<seVolume>0.5</seVolume>"},
    };
    for (const auto& c : cases) {
        // Each setting starts in range but away from its default, so finding the default
        // afterwards proves that the load put it there.
        SettingManager::statusLayout = 0;
        SettingManager::statusCardback = 5;
        SettingManager::statusWallpaper = 3;
        SettingManager::statusBgmVolume = 0.75;
        SettingManager::statusSeVolume = 0.75;
        traced.clear();
        load(c.stored);
        EXPECT_NE(saved().find(c.expectedElement), std::string::npos) << c.stored << " gave " << saved();
        // Exactly one line: the bad value is reported once, and the settings absent from the
        // fragment report nothing.
        EXPECT_EQ(traced.size(), 1u) << c.stored;
    }
}

TEST_F(SettingManagerTest, AWallpaperBelowTheGradientsIsKeptForTheBlackTable) {
    // -9 + 8 is -1, which lies outside WALLPAPER_COLORS, so code that looks up a gradient has to
    // handle this value first.
    load("<wallpaper>-9</wallpaper>");
    EXPECT_EQ(SettingManager::statusWallpaper, -9);
    EXPECT_TRUE(traced.empty());
    load("<wallpaper>-99999999999</wallpaper>");   // no number of its kind at all
    EXPECT_EQ(SettingManager::statusWallpaper, -8);
}

TEST_F(SettingManagerTest, TextsThatAreNoNumbersLeaveTheSettingsAsTheyAre) {
    // Values other than the defaults, so that a fallback to the default would show up as a change.
    SettingManager::statusLayout = 0;
    SettingManager::statusWallpaper = 12;
    SettingManager::statusCardback = 3;
    SettingManager::statusBgmVolume = 0.25;
    SettingManager::statusSeVolume = 0.75;
    load("<layout>left</layout><wallpaper></wallpaper><cardback>NaN</cardback><bgmVolume>nan</bgmVolume>"
         "<seVolume>Infinity</seVolume><slideSelection>TRUE</slideSelection><smartCardLayout>1</smartCardLayout>");
    EXPECT_EQ(SettingManager::statusLayout, 0);
    EXPECT_EQ(SettingManager::statusWallpaper, 12);
    EXPECT_EQ(SettingManager::statusCardback, 3);
    EXPECT_EQ(SettingManager::statusBgmVolume, 0.25);
    EXPECT_EQ(SettingManager::statusSeVolume, 0.75);
    EXPECT_FALSE(SettingManager::statusSlideSelection);   // anything but "true" is off
    EXPECT_FALSE(SettingManager::statusSmartCardLayout);
    EXPECT_TRUE(traced.empty());
}

TEST_F(SettingManagerTest, LeadingNumbersAreRead) {
    // Spaces in front are skipped and reading stops at the first character that cannot belong to
    // the number, so "-3rd" gives -3.
    load("<layout> 0 (left)</layout><wallpaper>-3rd</wallpaper><cardback>0x10</cardback><bgmVolume>.75 loud</bgmVolume>"
         "<seVolume>-0</seVolume>");
    EXPECT_EQ(SettingManager::statusLayout, 0);
    EXPECT_EQ(SettingManager::statusWallpaper, -3);
    EXPECT_EQ(SettingManager::statusCardback, 0);   // decimal: the digits stop at the x
    EXPECT_EQ(SettingManager::statusBgmVolume, 0.75);
    // Checked in the saved text, because -0.0 == 0.0 holds and a comparison of the numbers would
    // miss a stray minus sign.
    EXPECT_EQ(saved().find("<seVolume>0</seVolume>") != std::string::npos, true);
}

// The object form carries the same nine values; what it reads takes the same ranges.
TEST_F(SettingManagerTest, TheObjectFormWritesAndReadsTheNineSettings) {
    SettingManager::ConfigObject object;
    SettingManager::saveConfigToObject(object);
    EXPECT_EQ(object.size(), 9u);
    // any_cast throws unless the stored type matches exactly, so these lines also fix the types:
    // int for the layout and the wallpaper, double for the volumes.
    EXPECT_EQ(std::any_cast<int>(object.at("layout")), 1);
    EXPECT_EQ(std::any_cast<bool>(object.at("slideSelection")), true);
    EXPECT_EQ(std::any_cast<double>(object.at("seVolume")), 0.5);
    EXPECT_EQ(std::any_cast<int>(object.at("wallpaper")), -8);

    // The types are mixed on purpose: the layout comes as a double and the music volume as an int,
    // and both are accepted because no part of the number is lost.
    SettingManager::loadConfigFromObject({{"layout", 0.0}, {"smartCardLayout", true}, {"slideSelection", std::string("false")},
                                          {"undoWithBackButton", false}, {"bgmVolume", 1}, {"seVolume", 0.25},
                                          {"wallpaper", 12.5}, {"cardback", 17}});
    EXPECT_EQ(SettingManager::statusLayout, 0) << "a whole double is an integer";
    EXPECT_TRUE(SettingManager::statusSmartCardLayout);
    EXPECT_TRUE(SettingManager::statusSlideSelection) << "a text is no flag";
    EXPECT_FALSE(SettingManager::statusUndoWithBackButton);
    EXPECT_TRUE(SettingManager::statusShowHideToolbarByTouchScreen) << "missing";
    EXPECT_EQ(SettingManager::statusBgmVolume, 1.0);
    EXPECT_EQ(GameScreen::directBGMVolume(), 1.0);
    EXPECT_EQ(GameScreen::volume(), 0.25);
    EXPECT_EQ(SettingManager::statusWallpaper, -8) << "a fraction is no integer";
    EXPECT_EQ(SettingManager::statusCardback, 0) << "out of range: the default";
    SettingManager::ConfigObject again;
    SettingManager::saveConfigToObject(again);
    // The layout came in as the double 0.0 and goes out as an int again.
    EXPECT_EQ(std::any_cast<int>(again.at("layout")), 0);
}

}
