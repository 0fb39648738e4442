#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "rt/draw/ImageCodec.h"
#include "support/AtlasSheet.h"
#include "support/TestPaths.h"

namespace {

std::filesystem::path helpDir() {
    return testpaths::assetDir() / "help";
}

// The file names under which the game writes the pictures beside the page.
const std::set<std::string> WRITTEN_NAMES = {"close.png", "suit0.png", "suit1.png", "suit2.png",
                                             "suit3.png", "joker.png", "help.png"};

// The embedded picture behind a written name: help.png is the page language's own picture.
std::filesystem::path embeddedPicture(const std::string& written, const std::string& language) {
    return helpDir() / (written == "help.png" ? "help_" + language + ".png" : written);
}

class HelpPage : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        auto path = helpDir() / ("help_" + GetParam() + ".html");
        auto result = _page.load_file(path.c_str(), pugi::parse_default | pugi::parse_doctype);
        ASSERT_TRUE(result) << path << ": " << result.description();
    }

    pugi::xml_document _page;
};

TEST_P(HelpPage, IsACompletePageInItsLanguage) {
    auto html = _page.child("html");
    EXPECT_STREQ(html.attribute("lang").value(), GetParam().c_str());
    EXPECT_TRUE(html.child("head").find_child_by_attribute("meta", "charset", "utf-8"));
    EXPECT_TRUE(html.child("head").find_child_by_attribute("meta", "name", "viewport"));
    EXPECT_TRUE(html.child("head").child("style")) << "the page carries its own style sheet";
    EXPECT_TRUE(html.child("body").child("h1"));
}

TEST_P(HelpPage, ShowsOnlyPicturesTheGameWritesAndAllOfThemExist) {
    auto images = _page.select_nodes("//img");
    ASSERT_FALSE(images.empty());
    std::set<std::string> shown;
    for (auto image : images) {
        std::string src = image.node().attribute("src").value();
        SCOPED_TRACE(src);
        EXPECT_TRUE(WRITTEN_NAMES.count(src)) << "the page and its pictures share one folder under these names";
        EXPECT_NO_THROW(rt::draw::ImageCodec::loadImage(embeddedPicture(src, GetParam())));
        shown.insert(src);
    }
    EXPECT_TRUE(shown.count("help.png"));
}

TEST_P(HelpPage, LinksNowhere) {
    EXPECT_TRUE(_page.select_nodes("//a").empty());
    EXPECT_TRUE(_page.select_nodes("//*[@href]").empty());
}

// Claims the page makes about play, held to what the game does: the balloon shows its cards at
// table size, and on a phone-sized screen the round ^ button shows the hidden toolbar.
TEST_P(HelpPage, DescribesTheBalloonAndTheToolbarAsTheGameShowsThem) {
    struct Claims {
        std::vector<std::string> said, unsaid;
    };
    const Claims claims = GetParam() == "en"
                              ? Claims{{"the size of the cards on the table", "<b>^</b>"}, {"enlarged"}}
                              : Claims{{"場のカードと同じ大きさ", "<b>^</b>"}, {"大きく表示"}};
    std::ifstream file(helpDir() / ("help_" + GetParam() + ".html"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const auto& phrase : claims.said) EXPECT_NE(text.find(phrase), std::string::npos) << phrase;
    for (const auto& phrase : claims.unsaid) EXPECT_EQ(text.find(phrase), std::string::npos) << phrase;
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpPage, testing::Values("en", "ja"));

// Whether the part's opaque pixels from row `fromRow` down stand unchanged at (left, top).
bool opaqueAt(const rt::draw::BitmapData& picture, const rt::draw::BitmapData& part, int left, int top, int fromRow) {
    for (int y = fromRow; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const uint32_t p = part.getPixel32(x, y);
            if (p >> 24 == 0xFF && picture.getPixel32(left + x, top + y) != p) return false;
        }
    return true;
}

// The left edge where the part's opaque pixels from row `fromRow` down stand unchanged in the
// picture, -1 when nowhere.
int findIn(const rt::draw::BitmapData& picture, const rt::draw::BitmapData& part, int fromRow = 0) {
    for (int top = 0; top + part.height() <= picture.height(); ++top)
        for (int left = 0; left + part.width() <= picture.width(); ++left)
            if (opaqueAt(picture, part, left, top, fromRow)) return left;
    return -1;
}

// The help's picture of the table shows the game's own art: its toolbar holds the game's six
// buttons in the game's order (the Joker button's top under its badges, as in the game), and its
// stock the card back a new game starts with.
TEST_P(HelpPage, TablePictureShowsTheGamesToolbarButtonsAndCards) {
    const auto picture = rt::draw::ImageCodec::loadImage(embeddedPicture("help.png", GetParam()));
    const auto large = testsupport::AtlasSheet::load("texture_m");
    const int badgeHeight = large.regions.at("btn_joker").height;
    int previous = -1;
    for (const char* button : {"toolbtn_joker", "toolbtn_undo", "toolbtn_hint", "toolbtn_new", "toolbtn_menu",
                               "toolbtn_setting"}) {
        const int left = findIn(picture, large.cut(button), button == std::string("toolbtn_joker") ? badgeHeight : 0);
        EXPECT_GT(left, previous) << button << " is missing or out of order";
        previous = std::max(previous, left);
    }
    EXPECT_GE(findIn(picture, large.cut("btn_joker")), 0) << "the Joker badges";
    EXPECT_GE(findIn(picture, testsupport::AtlasSheet::load("texture_s").cut("card_back00")), 0);
}

// The Joker card and the suit marks beside the text are the game's own.
TEST(HelpPictures, JokerAndSuitsAreTheAtlasArt) {
    const auto large = testsupport::AtlasSheet::load("texture_m");
    auto same = [](const rt::draw::BitmapData& a, const rt::draw::BitmapData& b) {
        return a.width() == b.width() && a.height() == b.height() && a.getPixels(a.rect()) == b.getPixels(b.rect());
    };
    EXPECT_TRUE(same(rt::draw::ImageCodec::loadImage(helpDir() / "joker.png"), large.cut("card4_0")));
    for (int mark = 0; mark < 4; ++mark) {
        const std::string n = std::to_string(mark);
        EXPECT_TRUE(same(rt::draw::ImageCodec::loadImage(helpDir() / ("suit" + n + ".png")), large.cut("suite" + n))) << n;
    }
}

// The page tells the player to tap the header's close button, which the game draws as a light
// square with a dark cross.
TEST(HelpPictures, CloseLooksLikeTheHeadersButton) {
    const auto close = rt::draw::ImageCodec::loadImage(helpDir() / "close.png");
    auto grey = [&](int x, int y) { return int(close.getPixel32(x, y) & 0xFF); };
    EXPECT_LT(grey(close.width() / 2 - 1, close.height() / 2 - 1), 0x80) << "the cross";
    EXPECT_GT(grey(close.width() / 2 - 1, close.height() / 6), 0xD0) << "the face above it";
}

// The game embeds all seven pictures whichever of them a page shows.
TEST(HelpPictures, EveryEmbeddedPictureDecodes) {
    for (const char* language : {"en", "ja"})
        for (const auto& name : WRITTEN_NAMES) {
            SCOPED_TRACE(name + " " + language);
            auto picture = rt::draw::ImageCodec::loadImage(embeddedPicture(name, language));
            EXPECT_FALSE(picture.empty());
        }
}

}
