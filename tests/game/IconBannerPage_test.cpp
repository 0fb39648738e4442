/*
 * Pins down, character for character, the HTML built for the ad banner in its half and icon forms.
 * The text is put together from static settings, so the fixture replaces them with short known
 * values and puts the earlier ones back afterwards. Each value then shows up at a recognizable
 * place in the expected page. The density and the choice of form are the only arguments passed to
 * the builder.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/AdNetworkSetting.h"
#include "game/IconBannerPage.h"

namespace {

class IconBannerPageTest : public ::testing::Test {
protected:
    IconBannerPageTest() {
        // Has to come first: a load that happened later, while the page is being built, could
        // replace the values set below.
        AdNetworkSetting::loadSiteSettings();   // the environment has had its say before the test's values
        AdNetworkSetting::iconStylesheet = "https://ad.test/icon.css";
        AdNetworkSetting::halfStylesheet = "https://ad.test/half.css";
        AdNetworkSetting::loadingPicture = "https://ad.test/loading.gif";
        AdNetworkSetting::tagScript = "https://ad.test/tag/";
        AdNetworkSetting::adTag = "T1";
        AdNetworkSetting::containerClass = "C";
        AdNetworkSetting::linkTargetVariable = "target_v";
    }
    // The indexes follow the order of the initializer of saved; a setting added to the fixture
    // needs its place in both lists.
    ~IconBannerPageTest() override {
        AdNetworkSetting::iconStylesheet = saved[0];
        AdNetworkSetting::halfStylesheet = saved[1];
        AdNetworkSetting::loadingPicture = saved[2];
        AdNetworkSetting::tagScript = saved[3];
        AdNetworkSetting::adTag = saved[4];
        AdNetworkSetting::containerClass = saved[5];
        AdNetworkSetting::linkTargetVariable = saved[6];
    }
    // Member initializers run before the constructor body, so these copies are taken before any
    // setting is overwritten.
    const std::string saved[7] = {AdNetworkSetting::iconStylesheet, AdNetworkSetting::halfStylesheet,
                                  AdNetworkSetting::loadingPicture, AdNetworkSetting::tagScript,
                                  AdNetworkSetting::adTag, AdNetworkSetting::containerClass,
                                  AdNetworkSetting::linkTargetVariable};
};

// The half form has no style block of its own and no div around the script; it relies on the half
// stylesheet alone. The number passed in, 288, appears only in the viewport line.
TEST_F(IconBannerPageTest, HalfFormIsExact) {
    // The link guard is inserted from its constant, so its wording may change without touching
    // this test while its place, right after the target variable, stays fixed. The ampersand in
    // the script address must be written as an entity because it stands inside an HTML attribute.
    EXPECT_EQ(IconBannerPage::text(288, true),
              "<html>\n"
              "<head>\n"
              "<meta name=\"viewport\" content=\"target-densitydpi=288\" />\n"
              "<link type=\"text/css\" rel=\"stylesheet\" href=\"https://ad.test/half.css\" />\n"
              "<script type=\"text/javascript\">var target_v = \"_self\"; " + std::string(IconBannerPage::LINK_GUARD) + "</script>\n"
              "</head>\n"
              "<body style=\"margin: auto; padding: 0; background-color: #000;\">\n"
              "<script type=\"text/javascript\" src=\"https://ad.test/tag/T1?size=160x50&amp;acCount=2\"><!--//--></script>"
              "</body>\n"
              "</html>");
}

// The container class value starts each selector of the style block, and the loading picture
// appears only there. The linked stylesheet follows the block, so its rules win over equally
// specific ones in it.
TEST_F(IconBannerPageTest, IconFormIsExact) {
    // The script address is the same as in the half form, size included; the forms differ in their
    // styles and in the centering div.
    EXPECT_EQ(IconBannerPage::text(160, false),
              "<html>\n"
              "<head>\n"
              "<meta name=\"viewport\" content=\"target-densitydpi=160\" />\n"
              "<style type=\"text/css\">\n"
              ".C.base { text-align: center; margin: 0; }\n"
              ".C.base * { margin: 0; }\n"
              ".C_loading { min-height: 75px; background: url(https://ad.test/loading.gif) no-repeat center center; }\n"
              ".C .iconView { font-size: 11px; font-family: sans-serif; white-space: nowrap; font-weight: 600; margin: 0 0 0 4px;"
              " width: 73px; height: 75px; overflow: hidden; text-overflow: ellipsis; display: inline-block; text-align: center;"
              " vertical-align: bottom; text-shadow: 0px 1px 3px rgba(0, 0, 0, 0.8); -moz-text-shadow: 2px 1px 3px rgba(0, 0, 0, 0.8); }\n"
              ".C .iconView:first-child { margin: 0; }\n"
              ".C img { padding: 0; margin: 1px 0 0 0; width: 57px; height: 57px; border-radius: 10px; -webkit-border-radius: 10px;"
              " box-shadow: 0px 1px 3px rgba(0, 0, 0, 0.8); }\n"
              ".C .end { clear: both; }\n"
              "</style>\n"
              "<link type=\"text/css\" rel=\"stylesheet\" href=\"https://ad.test/icon.css\" />\n"
              "<script type=\"text/javascript\">var target_v = \"_self\"; " + std::string(IconBannerPage::LINK_GUARD) + "</script>\n"
              "</head>\n"
              "<body style=\"margin: auto; padding: 0; background-color: #000;\">\n"
              "<div style=\"text-align: center; padding-top: 10px;\">\n"
              "<script type=\"text/javascript\" src=\"https://ad.test/tag/T1?size=160x50&amp;acCount=2\"><!--//--></script>"
              "</div>\n"
              "</body>\n"
              "</html>");
}

}
