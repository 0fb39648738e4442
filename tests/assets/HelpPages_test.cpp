#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "rt/draw/ImageCodec.h"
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

INSTANTIATE_TEST_SUITE_P(Languages, HelpPage, testing::Values("en", "ja"));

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
