/*
 * Checks the bundled game text spider.ini, from its line ends to the settings and room built out
 * of it. The fixture reads and parses the text afresh for each test. The good path runs from the
 * gamedata value through Base64 decoding and XML into GameSetting, and from the Item section into
 * RoomViewer. The failure tests edit a copy of the same text and look at the message or result
 * that comes back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/GameSetting.h"
#include "general/IniArray.h"
#include "general/KeyArray.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Zlib.h"
#include "room/RoomViewer.h"
#include "support/TestPaths.h"

namespace {

std::string readAsset(const std::string& name) {
    std::ifstream in(testpaths::assetDir() / "game" / name, std::ios::binary);
    if (!in) throw std::runtime_error("missing asset " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not found again: turning "\n" into "\r\n" at offset 0 goes on from offset 2. An
    // empty from would match everywhere and never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The game text with its gamedata value swapped for another.
std::string withGameData(const std::string& text, const std::string& gamedata) {
    // The 9 is the length of "gamedata=", so start is the value's first character. The text must
    // hold that key and a line feed after it; the line feed is kept, leaving the following lines
    // as they were.
    const size_t start = text.find("gamedata=") + 9;
    return text.substr(0, start) + gamedata + text.substr(text.find('\n', start));
}

std::string base64(const std::string& bytes) { return rt::codec::Base64::encode(rt::codec::bytesOf(bytes)); }

// What reading the game data throws for a game text, or "" when the settings load.
std::string gameDataError(const std::string& text) {
    IniArray ini;
    ini.loadFrom(text);
    GameSetting setting;
    // Decoding and loading share one try, so only the message tells which step threw. Exceptions
    // not derived from std::runtime_error pass through and fail the test.
    try {
        auto doc = GameSetting::decodeGameData(ini.readString("Game", "gamedata", ""));
        setting.loadFromGameData(doc.root());
        return "";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

class GameTextTest : public testing::Test {
protected:
    void SetUp() override { ini.loadFrom(text); }
    // Initialised while the fixture is constructed, which comes before SetUp parses it.
    std::string text = readAsset("spider.ini");
    IniArray ini;
};

TEST_F(GameTextTest, GivesTheRoomTitlesAndAuthor) {
    EXPECT_EQ(text.find('\r'), std::string::npos) << "the game text has LF line ends";
    EXPECT_EQ(ini.readInteger("Game", "width", 0), 622);
    EXPECT_EQ(ini.readInteger("Game", "height", 0), 478);
    EXPECT_EQ(ini.readString("Game", "title", ""), "スパイダーソリティア");
    EXPECT_EQ(ini.readString("Game", "title_en", ""), "Spider Solitaire");
    EXPECT_EQ(ini.readString("Game", "name", ""), "クオルベン事務局");
    EXPECT_EQ(ini.readString("Game", "screen_name", ""), GameSetting::DEFAULT_SCREEN_NAME);
    ASSERT_EQ(ini.sections.size(), 2u);
    EXPECT_EQ(ini.sections[0].name, "Game");
    EXPECT_EQ(ini.sections[1].name, "Item");
}

TEST_F(GameTextTest, GameDataIsTheCommittedXmlWithCrLfBetweenElements) {
    std::string xml = replaceAll(readAsset("setting.xml"), "\n", "\r\n");
    // These two characters are the CR LF made from the file's final line feed, so setting.xml must
    // end in exactly one.
    xml.resize(xml.size() - 2);   // nothing follows the closing tag
    const rt::codec::Bytes bytes = rt::codec::Base64::decode(ini.readString("Game", "gamedata", ""));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), xml) << "run tools/gametext/make_gametext.sh after changing setting.xml";
}

TEST_F(GameTextTest, SettingsAndRoomLoadWithoutAStop) {
    GameSetting setting;
    auto doc = GameSetting::decodeGameData(ini.readString("Game", "gamedata", ""));
    setting.loadFromGameData(doc.root());
    EXPECT_EQ(setting.BGM, GameSetting::BGM_NONE);
    EXPECT_EQ(setting.jingleMiss, 0);
    EXPECT_EQ(setting.captionMiss, "GAME OVER");
    EXPECT_EQ(setting.titleBGImage, 0);
    EXPECT_EQ(setting.titleBGZoom, 1);
    EXPECT_FALSE(setting.titleBGTiled);
    EXPECT_EQ(setting.titleFontColor, 0xFFFFFFu);
    EXPECT_EQ(setting.gameCateg, 2);
    EXPECT_EQ(setting.gameType, "スパイダーソリティア");
    EXPECT_TRUE(doc.root().children("Scene").empty());
    KeyArray urls;
    setting.listupItemUrls(urls);
    EXPECT_EQ(urls.count(), 0);

    auto room = std::make_shared<RoomViewer>();
    int loaded = 0;
    room->addEventListener("loaded", [&](rt::gpu::Event&) { ++loaded; });
    // Asked for in lower case although the section's name is Item, so the lookup has to ignore
    // case.
    const IniArray::Section* items = ini.findSection("item");
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(room->loadFrom(items->keys));
    // The listener must have run exactly once by the time loadFrom returns.
    EXPECT_EQ(loaded, 1);
}

TEST_F(GameTextTest, EachBrokenGameDataStopsWithItsMessage) {
    const std::string scene = base64("<?xml version=\"1.0\"?><Game><Scene/></Game>");
    const struct {
        const char* name;
        std::string gamedata;
        const char* message;   // "" when the decoder's own message will do
    } cases[] = {
        {"empty", "", "ゲームデータがありません"},
        {"not Base64", "@@not*base64@@", ""},
        {"shorter than five bytes", base64("<?x"), "End of data was encountered"},
        {"not zlib", base64("<Game><Setting/></Game>"), ""},
        {"byte-order mark before the declaration", base64("\xEF\xBB\xBF<?xml version=\"1.0\"?><Game/>"), ""},
        {"compressed but not XML", rt::codec::Base64::encode(rt::codec::Zlib::deflate(rt::codec::bytesOf("<Game><Setting>"))), ""},
        {"no Setting", scene, "ゲーム設定データが取得できません"},
        {"Setting of another version", base64("<?xml version=\"1.0\"?><Game><Setting><Version>102</Version></Setting></Game>"),
         "対応していないバージョンのデータです"},
    };
    for (const auto& c : cases) {
        const std::string error = gameDataError(withGameData(text, c.gamedata));
        EXPECT_FALSE(error.empty()) << c.name;
        if (*c.message) {
            EXPECT_EQ(error, c.message) << c.name;
        }
    }
    // The untouched text passes through the same helper without error, so the failures above come
    // from the swapped values.
    EXPECT_EQ(gameDataError(text), "");
}

TEST_F(GameTextTest, CrLfTextHasNoSectionsAndOutOfRangeVerStopsTheRoom) {
    IniArray crlf;
    crlf.loadFrom(replaceAll(text, "\n", "\r\n"));
    EXPECT_TRUE(crlf.sections.empty());
    EXPECT_EQ(crlf.readInteger("Game", "width", 0), 0);

    IniArray late;
    // One above the shipped ver, which the room accepts in the test before. If the asset's ver
    // changes, this replacement finds nothing, the room loads and the expectation fails, so both
    // numbers need updating then.
    late.loadFrom(replaceAll(text, "ver=20120326", "ver=20120327"));
    auto room = std::make_shared<RoomViewer>();
    EXPECT_FALSE(room->loadFrom(late.findSection("Item")->keys));
}

}
