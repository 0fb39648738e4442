/*
 * Pins the exact web addresses built for a game portal: the high score page, the play report and
 * the recommend page. Each is the configured server URL followed by a page name and a query in
 * fixed order. The server URL is global state, so the fixture sets it before each test and clears
 * it afterwards, along with the key variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/GameSetting.h"
#include "game/PortalAddress.h"
#include "rt/codec/Md5.h"

namespace {

class PortalAddressTest : public ::testing::Test {
protected:
    void SetUp() override { GameSetting::serverURL = "https://portal.example/"; }
    void TearDown() override {
        GameSetting::serverURL.clear();
        unsetenv("SPIDER_PORTAL_KEY");
    }
};

TEST_F(PortalAddressTest, HighScorePageQueryInOrderWithTheDeviceIdEncoded) {
    const std::string base = "https://portal.example/gamerank.php?game=209&aut=" + PortalAddress::account() + "&lang=en&mobile&mobileid=";
    // An empty device id still leaves its key in the query. A dpi of 0 drops the dpi part, and 160
    // is written without decimals.
    EXPECT_EQ(PortalAddress::hiscore("", 137.5, false), base + "&dpi=137.5");
    EXPECT_EQ(PortalAddress::hiscore("ab12", 160, true), base + "ab12&dpi=160&close=1");
    EXPECT_EQ(PortalAddress::hiscore("x&close=0#", 0, false), base + "x%26close%3D0%23")
        << "a device id from the server cannot add keys to the query";
    EXPECT_EQ(PortalAddress::hiscore("", 0, true), base + "&close=1");
}

TEST_F(PortalAddressTest, PlayReportSignsGameAndTimeWithTheKeySetting) {
    const std::string code = PortalAddress::playCode("12", "3456");
    EXPECT_EQ(code.size(), 32u);
    EXPECT_EQ(PortalAddress::playReport(12, 3456, "en", 2),
              "https://portal.example/game_play.php?game=12&time=3456&pcode=" + code + "&lang=en&snd=2");
    EXPECT_EQ(PortalAddress::reportKey().size(), 17u);
    // The variable is read on each call, so the new key counts at once. The code is the MD5 of
    // game, time and key joined without separators.
    setenv("SPIDER_PORTAL_KEY", "another-site-key", 1);
    EXPECT_EQ(PortalAddress::reportKey(), "another-site-key");
    EXPECT_EQ(PortalAddress::playCode("12", "3456"), rt::codec::Md5::hex(std::string("123456another-site-key")));
    EXPECT_NE(PortalAddress::playCode("12", "3456"), code);
}

TEST_F(PortalAddressTest, SoundStateAndRecommendAddress) {
    // A first value of 0 gives 0 whatever the second is.
    EXPECT_EQ(PortalAddress::soundState(0, 1), 0);
    EXPECT_EQ(PortalAddress::soundState(0.5, 0), 1);
    EXPECT_EQ(PortalAddress::soundState(0.5, 0.2), 2);
    EXPECT_EQ(PortalAddress::recommend(7, true), "https://portal.example/game_recommend.php?game=7&lang=en&count=6");
    EXPECT_EQ(PortalAddress::recommend(7, false), "https://portal.example/game_recommend.php?game=7&lang=jp&count=6");
    // The path is percent-encoded by UTF-8 byte, three for each kana, while its slashes stay.
    GameSetting::serverURL = "https://portal.example/ゲーム dir/";
    EXPECT_EQ(PortalAddress::recommend(0, true),
              "https://portal.example/%E3%82%B2%E3%83%BC%E3%83%A0%20dir/game_recommend.php?game=0&lang=en&count=6");
}

}
