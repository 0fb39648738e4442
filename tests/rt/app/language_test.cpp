/*
 * Checks that DeviceLanguage::fromLocale gives ja when the part before any separator is ja, in
 * either letter case, and en for the other names tried, jam and the empty name included.
 */
#include <gtest/gtest.h>

#include "rt/app/detail/DeviceLanguage.h"

using rt::app::detail::DeviceLanguage;

TEST(DeviceLanguage, JapaneseLocalesGiveJaEverythingElseEn) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "ja"}, {"ja_JP.UTF-8", "ja"}, {"JA-jp", "ja"}, {"ja@euro", "ja"},
        {"en_US.UTF-8", "en"}, {"de-AT", "en"}, {"jam", "en"}, {"C", "en"}, {"", "en"},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(DeviceLanguage::fromLocale(locale), expected) << locale;
}
