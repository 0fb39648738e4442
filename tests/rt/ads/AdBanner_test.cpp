/*
 * Checks a banner's visibility, size and rectangle for a given screen density and width. Showing a
 * banner picks one of two sizes and either a given position or the top centre, and the tests
 * compare the resulting device-pixel rectangle. Later changes, such as a new screen width or
 * hiding, are then checked against that state.
 */
#include "rt/ads/AdBanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace rt::ads {
// Must stand in the namespace that encloses Rect, because GoogleTest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const AdBanner::Rect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}
}

namespace {

using rt::ads::AdBanner;
using Rect = AdBanner::Rect;

TEST(AdBanner, StartsHiddenWithItsAdUnitId)
{
    const AdBanner banner("unit-1", 160, 320);
    EXPECT_FALSE(banner.visible());
    EXPECT_EQ(banner.adUnitId(), "unit-1");
}

// Sizes scale by dpi / 160. At 240 dpi, 320 x 50 becomes 480 x 75 and x is (1080 - 480) / 2 = 300.
// At 96 dpi, 468 * 0.6 = 280.8 rounds to 281, and the left edge of 399.5 becomes 399.
TEST(AdBanner, SizesScaleWithTheScreenDensity)
{
    struct Case {
        double dpi;
        Rect standard;
        Rect iab;
    };
    // Top centre on a 1080-px-wide screen.
    const Case cases[] = {
        {160, {380, 0, 320, 50}, {306, 0, 468, 60}},
        {240, {300, 0, 480, 75}, {189, 0, 702, 90}},
        {320, {220, 0, 640, 100}, {72, 0, 936, 120}},
        {96, {444, 0, 192, 30}, {399, 0, 281, 36}},
    };
    for (const Case& c : cases) {
        AdBanner banner("unit", c.dpi, 1080);
        banner.showStandard();
        EXPECT_EQ(banner.rect(), c.standard) << c.dpi;
        EXPECT_EQ(banner.size(), AdBanner::Size::Standard);
        banner.showIabFullSize();
        EXPECT_EQ(banner.rect(), c.iab) << c.dpi;
        EXPECT_EQ(banner.size(), AdBanner::Size::IabFullSize);
    }
}

TEST(AdBanner, AbsolutePlacementIsInDevicePixels)
{
    AdBanner banner("unit", 320, 720);
    // At 320 dpi the size doubles, but the given position is used unscaled.
    banner.showStandard(40, 1180);
    EXPECT_EQ(banner.placement(), AdBanner::Placement::Absolute);
    EXPECT_EQ(banner.rect(), (Rect{40, 1180, 640, 100}));

    banner.showIabFullSize(-10, 0);   // the extension lets a banner hang off the screen
    EXPECT_EQ(banner.rect(), (Rect{-10, 0, 936, 120}));
}

// A centred banner is placed anew when the width changes: (480 - 320) / 2 = 80, then (800 - 320) /
// 2 = 240.
TEST(AdBanner, TopCentreFollowsTheScreenWidth)
{
    AdBanner banner("unit", 160, 480);
    banner.showStandard();
    EXPECT_EQ(banner.placement(), AdBanner::Placement::TopCentre);
    EXPECT_EQ(banner.rect().x, 80);
    banner.setScreenWidth(800);
    EXPECT_EQ(banner.rect().x, 240);

    banner.showStandard(5, 6);
    banner.setScreenWidth(480);
    EXPECT_EQ(banner.rect(), (Rect{5, 6, 320, 50})) << "an absolute banner stays put";
}

TEST(AdBanner, HideKeepsWhereTheBannerWasAndShowingAgainReplacesIt)
{
    AdBanner banner("unit", 160, 480);
    banner.showStandard(0, 100);
    banner.hide();
    EXPECT_FALSE(banner.visible());
    EXPECT_EQ(banner.rect(), (Rect{0, 100, 320, 50}));
    banner.hide();
    EXPECT_FALSE(banner.visible());

    // Showing without a position drops the earlier absolute one and centres again: (480 - 468) / 2
    // = 6.
    banner.showIabFullSize();
    EXPECT_TRUE(banner.visible());
    EXPECT_EQ(banner.rect(), (Rect{6, 0, 468, 60}));
}

TEST(AdBanner, BadSettingsAreRefused)
{
    EXPECT_THROW(AdBanner("", 160, 320), std::runtime_error);
    EXPECT_THROW(AdBanner("unit", 0, 320), std::runtime_error);
    EXPECT_THROW(AdBanner("unit", -160, 320), std::runtime_error);
    // NaN compares false with everything, so a plain "dpi <= 0" test would let it through.
    EXPECT_THROW(AdBanner("unit", std::nan(""), 320), std::runtime_error);
    EXPECT_THROW(AdBanner("unit", 160, 0), std::runtime_error);
    AdBanner banner("unit", 160, 320);
    EXPECT_THROW(banner.setScreenWidth(-1), std::runtime_error);
}

}
