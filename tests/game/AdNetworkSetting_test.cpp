/*
 * Checks which environment values AdNetworkSetting::loadSiteSettings takes over into its static
 * settings. The defaults of the four settings given unfit values are saved first, then seven
 * variables are set and loaded, and the three fit values must arrive while the saved defaults
 * stay. The settings are static, so what is loaded here outlasts the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/AdNetworkSetting.h"
#include "rt/app/Application.h"

namespace {

// The settings come from the environment once per run, and only values of their kind are taken:
// each of them ends up inside the generated page.
TEST(AdNetworkSettingTest, TheEnvironmentReplacesOnlyWithValuesOfTheirKind) {
    std::vector<std::string> traced;
    rt::app::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    const std::string halfDefault = AdNetworkSetting::halfStylesheet;
    const std::string loadingDefault = AdNetworkSetting::loadingPicture;
    const std::string classDefault = AdNetworkSetting::containerClass;
    const std::string variableDefault = AdNetworkSetting::linkTargetVariable;
    // The scheme is matched whatever its case, and the value is kept as written.
    setenv("SPIDER_AD_ICON_CSS", "HTTPS://cdn.test/icon.css", 1);
    setenv("SPIDER_AD_HALF_CSS", "javascript:alert(1)", 1);
    setenv("SPIDER_AD_LOADING_PICTURE", "https://cdn.test/x\"onload=\"alert(1)", 1);
    setenv("SPIDER_AD_TAG_SCRIPT", "http://tags.test/t/", 1);
    setenv("SPIDER_AD_TAG", "app-42_b", 1);
    setenv("SPIDER_AD_CONTAINER_CLASS", "box</style>", 1);
    setenv("SPIDER_AD_LINK_TARGET_VARIABLE", "1x", 1);
    AdNetworkSetting::loadSiteSettings();
    EXPECT_EQ(AdNetworkSetting::iconStylesheet, "HTTPS://cdn.test/icon.css");
    EXPECT_EQ(AdNetworkSetting::halfStylesheet, halfDefault);
    EXPECT_EQ(AdNetworkSetting::loadingPicture, loadingDefault);
    EXPECT_EQ(AdNetworkSetting::tagScript, "http://tags.test/t/");
    EXPECT_EQ(AdNetworkSetting::adTag, "app-42_b");
    EXPECT_EQ(AdNetworkSetting::containerClass, classDefault);
    EXPECT_EQ(AdNetworkSetting::linkTargetVariable, variableDefault);
    // One line for each refused value: half stylesheet, loading picture, container class and link
    // target variable.
    EXPECT_EQ(traced.size(), 4u);

    // A second load changes nothing, even for a value that would pass.
    setenv("SPIDER_AD_TAG", "again", 1);
    AdNetworkSetting::loadSiteSettings();
    EXPECT_EQ(AdNetworkSetting::adTag, "app-42_b");
    rt::app::setTraceSink(nullptr);
}

}
