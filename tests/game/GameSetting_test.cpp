/*
 * Checks how game settings are read from XML, seed texts and the environment. An XML load clears
 * the fields first, then tests the version, and then converts each child element with its own
 * number or text rule. The server and maker addresses are static and come from environment
 * variables, so tests that change them put the variables and serverURL back at the end. The
 * parser's white space setting is shared as well, and the helpers turn it on before parsing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/GameSetting.h"
#include "general/KeyArray.h"
#include "rt/app/Application.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Zlib.h"
#include "rt/xml/Document.h"

namespace {

// The white space setting belongs to the parser as a whole, not to one document, and has to be on
// before parse for texts such as " LOST " to survive. It stays on after the call.
rt::xml::Document parseKept(const std::string& text) {
    rt::xml::Document::setKeepWhitespace(true);
    return rt::xml::Document::parse(text);
}

// Wraps the given elements in a setting with version 101, since a load without an accepted version
// throws before the fields are read.
GameSetting loaded(const std::string& children) {
    auto doc = parseKept("<Setting><Version>101</Version>" + children + "</Setting>");
    GameSetting s;
    s.loadFromXml(doc.root());
    return s;
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only characters that GoogleTest allows there.
struct FieldCase {
    const char* name;
    const char* children;
    std::function<void(const GameSetting&)> check;
};

class SettingFields : public testing::TestWithParam<FieldCase> {};

TEST_P(SettingFields, ReadsTheElementIntoItsField) {
    GetParam().check(loaded(GetParam().children));
}

INSTANTIATE_TEST_SUITE_P(
    GameSetting, SettingFields,
    testing::Values(
        FieldCase{"AllMissingGiveTheClearedValues", "",
                  [](const GameSetting& s) {
                      // With only the version present, each field checked here must hold its
                      // cleared value, and not all of those are zero: the caption, font colour,
                      // zoom and tiling have defaults of their own.
                      EXPECT_EQ(s.BGM, 0);
                      EXPECT_EQ(s.jingleMiss, 0);
                      EXPECT_EQ(s.captionMiss, "GAME OVER");
                      EXPECT_EQ(s.titleFontColor, 0xFFFFFFu);
                      EXPECT_EQ(s.titleBGZoom, 1);
                      EXPECT_TRUE(s.titleBGTiled);
                      EXPECT_EQ(s.sourceItem, 0);
                  }},
        FieldCase{"IntegersAreLeadingIntegers", "<BGM> 12abc</BGM><JingleMiss>0x0A</JingleMiss><Categ>-3</Categ><Edition>4.9</Edition>",
                  [](const GameSetting& s) {
                      // Leading space is skipped and reading stops at the first character that
                      // does not fit, so " 12abc" gives 12. A 0x prefix is read as hexadecimal,
                      // and 4.9 loses its fraction.
                      EXPECT_EQ(s.BGM, 12);
                      EXPECT_EQ(s.jingleMiss, 10);
                      EXPECT_EQ(s.gameCateg, -3);
                      EXPECT_EQ(s.edition, 4);
                  }},
        FieldCase{"NonNumbersStoreZeroInIntegersAndNaNInDoubles", "<BGM>x</BGM><TitleBGImage>none</TitleBGImage><Item>abc</Item>",
                  [](const GameSetting& s) {
                      // An integer field cannot hold NaN and takes 0. The double fields keep NaN,
                      // so code that uses them has to tell it apart from a real id.
                      EXPECT_EQ(s.BGM, 0);
                      EXPECT_TRUE(std::isnan(s.titleBGImage));
                      EXPECT_TRUE(std::isnan(s.sourceItem));
                  }},
        FieldCase{"UnsignedColoursWrapNegatives", "<TitleBGColor>-1</TitleBGColor><TitleFontColor>255</TitleFontColor>",
                  [](const GameSetting& s) {
                      // Minus one wraps around modulo 2^32, giving 0xFFFFFFFF.
                      EXPECT_EQ(s.titleBGColor, 4294967295u);
                      EXPECT_EQ(s.titleFontColor, 255u);
                  }},
        FieldCase{"ZoomCutsItsFractionAndItemKeepsIt", "<TitleBGZoom>1.5</TitleBGZoom><Item>12.5e1</Item>",
                  [](const GameSetting& s) {
                      // Zoom is stored as a whole number, so 1.5 becomes 1. The item is a double
                      // and its exponent is read: 12.5e1 is 125.
                      EXPECT_EQ(s.titleBGZoom, 1);
                      EXPECT_EQ(s.sourceItem, 125);
                  }},
        FieldCase{"TiledZeroIsFalse", "<TitleBGTiled>0</TitleBGTiled>", [](const GameSetting& s) { EXPECT_FALSE(s.titleBGTiled); }},
        FieldCase{"TiledNonNumberIsFalse", "<TitleBGTiled>yes</TitleBGTiled>", [](const GameSetting& s) { EXPECT_FALSE(s.titleBGTiled); }},
        FieldCase{"TiledPositiveIsTrue", "<TitleBGTiled>2</TitleBGTiled>", [](const GameSetting& s) { EXPECT_TRUE(s.titleBGTiled); }},
        FieldCase{"TextsKeepTheirWhiteSpace", "<CaptionMiss> LOST </CaptionMiss><TitleFileEn>t.png</TitleFileEn><GameType>Puzzle</GameType>",
                  [](const GameSetting& s) {
                      EXPECT_EQ(s.captionMiss, " LOST ");
                      EXPECT_EQ(s.titleFileEn, "t.png");
                      EXPECT_EQ(s.gameType, "Puzzle");
                  }},
        FieldCase{"EmptyCaptionIsEmpty", "<CaptionMiss></CaptionMiss>", [](const GameSetting& s) { EXPECT_EQ(s.captionMiss, ""); }}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// Both ends of the range are accepted. Their neighbours 99 and 102, a text that does not start
// with a number and a missing version are all refused with the same message.
TEST(GameSetting, VersionMustLieIn100To101) {
    const struct {
        const char* xml;
        bool passes;
    } cases[] = {
        {"<Setting><Version>100</Version></Setting>", true},
        {"<Setting><Version>101</Version></Setting>", true},
        {"<Setting><Version>99</Version></Setting>", false},
        {"<Setting><Version>102</Version></Setting>", false},
        {"<Setting><Version>v101</Version></Setting>", false},
        {"<Setting><BGM>3</BGM></Setting>", false},
    };
    for (const auto& c : cases) {
        GameSetting s;
        // A value left from before the load, so that the check after a refusal can tell clearing
        // from leaving alone.
        s.BGM = 7;
        auto doc = parseKept(c.xml);
        if (c.passes) {
            EXPECT_NO_THROW(s.loadFromXml(doc.root())) << c.xml;
        } else {
            // Caught by hand instead of with EXPECT_THROW, because both the message and the state
            // left behind are checked.
            try {
                s.loadFromXml(doc.root());
                ADD_FAILURE() << c.xml << " passed";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "対応していないバージョンのデータです");
                EXPECT_EQ(s.BGM, 0) << "a rejected version still clears the fields";
            }
        }
    }
}

TEST(GameSetting, ClearKeepsTheGameTextsFieldsAndTheGameType) {
    GameSetting s;
    s.title = "T";
    s.authorName = "A";
    s.gameType = "G";
    s.level = 2;
    s.BGM = 5;
    s.titleFile = "f";
    // Clear covers only part of the object. Title, author, type and level survive it, so a caller
    // who wants those reset too must do that separately.
    s.clear();
    EXPECT_EQ(s.title, "T");
    EXPECT_EQ(s.authorName, "A");
    EXPECT_EQ(s.gameType, "G");
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.BGM, 0);
    EXPECT_EQ(s.titleFile, "");
}

TEST(GameSetting, LoadFromGameDataNeedsASettingChild) {
    GameSetting s;
    auto none = parseKept("<Game><Scene/></Game>");
    try {
        // The root has children but no Setting among them, which is an error and not a request for
        // defaults.
        s.loadFromGameData(none.root());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ゲーム設定データが取得できません");
    }
    // Here the Setting child is found and goes through the usual load, including the version
    // check.
    auto good = parseKept("<Game><Setting><Version>100</Version><Categ>7</Categ></Setting></Game>");
    s.loadFromGameData(good.root());
    EXPECT_EQ(s.gameCateg, 7);
}

TEST(GameSetting, TitlePictureAddressIsListedUnderItsId) {
    // The server address is static and would carry over into later tests, so it is saved here and
    // put back at the end.
    const std::string saved = GameSetting::serverURL;
    GameSetting::serverURL = "https://example.test/";
    KeyArray urls;
    GameSetting s = loaded("<TitleBGImage>123</TitleBGImage>");
    s.listupItemUrls(urls);
    // The id is the key, so listing the same picture again leaves one entry instead of two.
    s.listupItemUrls(urls);
    ASSERT_EQ(urls.count(), 1) << "a second call replaces the address";
    EXPECT_EQ(urls.getKey(0), "123");
    EXPECT_EQ(urls.getValue("123"), "https://example.test/as_getitem.php?item=123");

    KeyArray none;
    // Neither id 0 nor NaN names a picture, so no address is listed for them.
    loaded("<TitleBGImage>0</TitleBGImage>").listupItemUrls(none);
    loaded("<TitleBGImage>x</TitleBGImage>").listupItemUrls(none);
    EXPECT_EQ(none.count(), 0);
    GameSetting::serverURL = saved;
}

TEST(GameSetting, SeedTextRoundTripsAndRejectsShortOrBadTexts) {
    GameSetting s;
    // The text is the level followed by four seeds, parted by @; a sixth part is ignored. Seeds
    // are unsigned, so -1 is stored as 4294967295 and is written back in that form, not as it was
    // typed.
    s.setSeedStr("2@1@-1@3@4@ignored");
    EXPECT_EQ(s.level, 2);
    ASSERT_EQ(s.randSeed.size(), 4u);
    EXPECT_EQ(s.randSeed[1], 4294967295u);
    EXPECT_EQ(s.getSeedStr(), "2@1@4294967295@3@4");

    // In turn: only three seeds, a seed that is not a number, and a level that is not a number.
    // The first of them also meets the four seeds stored above, which shows that a refused text
    // empties the list instead of keeping the old seeds.
    for (const char* bad : {"2@1@2@3", "2@1@x@3@4", "x@1@2@3@4"}) {
        s.setSeedStr(bad);
        EXPECT_TRUE(s.randSeed.empty()) << bad;
        EXPECT_EQ(s.getSeedStr(), "") << bad;
    }
}

TEST(GameSetting, DecodeGameDataReadsPlainOrCompressedXmlAndKeepsWhiteSpace) {
    const std::string xml = "<?xml version=\"1.0\"?><Game><Setting><CaptionMiss> a </CaptionMiss></Setting></Game>";
    const std::string plain = rt::codec::Base64::encode(rt::codec::bytesOf(xml));
    // The same XML compressed before the Base64 step. The decoder is not told which form it gets
    // and must work that out from the data.
    const std::string packed = rt::codec::Base64::encode(rt::codec::Zlib::deflate(rt::codec::bytesOf(xml)));
    // Turned off on purpose: the kept spaces in " a " and the last check then prove that
    // decodeGameData turns the setting on itself.
    rt::xml::Document::setKeepWhitespace(false);
    for (const std::string& src : {plain, packed}) {
        auto doc = GameSetting::decodeGameData(src);
        EXPECT_EQ(doc.root().child("Setting").child("CaptionMiss").text(), " a ");
    }
    EXPECT_TRUE(rt::xml::Document::keepWhitespace());
}

TEST(GameSetting, SiteSettingsComeFromTheEnvironment) {
    const std::string saved = GameSetting::serverURL;
    // An accepted address ends in exactly one slash, added if absent, so that paths can be
    // appended directly. An empty value or a scheme other than http or https leaves the address
    // empty.
    const struct {
        const char* value;
        const char* url;
    } cases[] = {
        {"https://scores.example.test/api", "https://scores.example.test/api/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"", ""},
        {"ftp://elsewhere/", ""},
    };
    for (const auto& c : cases) {
        setenv("SPIDER_SERVER_URL", c.value, 1);
        GameSetting::loadSiteSettings();
        EXPECT_EQ(GameSetting::serverURL, c.url) << c.value;
    }
    // A variable that is not set counts the same as an empty one.
    unsetenv("SPIDER_SERVER_URL");
    GameSetting::loadSiteSettings();
    EXPECT_EQ(GameSetting::serverURL, "");

    // Without the variable the name passed in is returned; once set, the variable wins over it.
    unsetenv("SPIDER_SCREEN_NAME");
    EXPECT_EQ(GameSetting::siteScreenName("fromtext"), "fromtext");
    setenv("SPIDER_SCREEN_NAME", "other", 1);
    EXPECT_EQ(GameSetting::siteScreenName("fromtext"), "other");
    unsetenv("SPIDER_SCREEN_NAME");

    // The maker's site is the portal's unless named, under the same rules.
    setenv("SPIDER_SERVER_URL", "https://scores.example.test/", 1);
    // SPIDER_MAKER_URL is not set at this point, so the maker's address is taken from the
    // server's.
    GameSetting::loadSiteSettings();
    EXPECT_EQ(GameSetting::makerURL, "https://scores.example.test/");
    setenv("SPIDER_MAKER_URL", "https://maker.example.test", 1);
    GameSetting::loadSiteSettings();
    EXPECT_EQ(GameSetting::makerURL, "https://maker.example.test/");
    setenv("SPIDER_MAKER_URL", "javascript:alert(1)", 1);
    // A maker address that is given but refused ends up empty. It does not fall back to the
    // server's address, which is still valid here.
    GameSetting::loadSiteSettings();
    EXPECT_EQ(GameSetting::makerURL, "");
    unsetenv("SPIDER_MAKER_URL");
    unsetenv("SPIDER_SERVER_URL");
    // Loading once more with both variables gone clears the static addresses; serverURL then gets
    // its saved value back.
    GameSetting::loadSiteSettings();
    GameSetting::serverURL = saved;
}

// A refused address leaves its service off and says why in one line, naming the variable and
// not echoing the address.
TEST(GameSetting, SiteAddressesWithoutAHostOrWithControlCharactersAreRefused) {
    const std::string saved = GameSetting::serverURL;
    std::vector<std::string> traces;
    // The sink holds a reference to the local traces, so it has to be removed before this test
    // returns.
    rt::app::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    // A port or a path alone does not count as a host. The tab inside the host name is reported as
    // a control character and not as a bad hostname, so that check comes first.
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"http://", "SPIDER_SERVER_URL has no host; the score service is off"},
        {"https://", "SPIDER_SERVER_URL has no host; the score service is off"},
        {"http://:8080/", "SPIDER_SERVER_URL has no host; the score service is off"},
        {"http:///game/", "SPIDER_SERVER_URL has no host; the score service is off"},
        {"http://scores.example.test/\r\napplication exit", "SPIDER_SERVER_URL holds a control character; the score service is off"},
        {"http://scores.example.test\t/", "SPIDER_SERVER_URL holds a control character; the score service is off"},
        {"http://scores example.test/", "SPIDER_SERVER_URL is not a usable address (Bad hostname); the score service is off"},
        {"ftp://elsewhere/", "SPIDER_SERVER_URL is not an http(s) address; the score service is off"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that comparing the whole list proves exactly one line was
        // written.
        traces.clear();
        setenv("SPIDER_SERVER_URL", c.value, 1);
        GameSetting::loadSiteSettings();
        EXPECT_EQ(GameSetting::serverURL, "") << c.value;
        // The maker's address follows the refused server address and is empty too, but it adds no
        // line of its own.
        EXPECT_EQ(GameSetting::makerURL, "") << c.value;
        EXPECT_EQ(traces, std::vector<std::string>{c.line}) << c.value;
    }
    setenv("SPIDER_SERVER_URL", "https://scores.example.test", 1);
    setenv("SPIDER_MAKER_URL", "http://", 1);
    traces.clear();
    // Now only the maker's address is refused: the server's stays in use, and the one line names
    // the maker's variable and the page it turns off.
    GameSetting::loadSiteSettings();
    EXPECT_EQ(GameSetting::serverURL, "https://scores.example.test/");
    EXPECT_EQ(GameSetting::makerURL, "");
    EXPECT_EQ(traces, std::vector<std::string>{"SPIDER_MAKER_URL has no host; the more-games page is off"});
    // Removed before the last reload, which therefore no longer writes to traces.
    rt::app::setTraceSink(nullptr);
    unsetenv("SPIDER_MAKER_URL");
    unsetenv("SPIDER_SERVER_URL");
    GameSetting::loadSiteSettings();
    GameSetting::serverURL = saved;
}

}
