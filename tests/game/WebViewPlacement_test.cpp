/*
 * Checks the arithmetic that places web views on a screen: margins, density, the icon strip and
 * the page zoom. Sizes are measured against a small reference screen, and the zooms stay at 1 or
 * above.
 */
#include <gtest/gtest.h>

#include "game/WebViewPlacement.h"

namespace {

TEST(WebViewPlacementTest, MarginsMoveEachEdgeByTheZoomedMarginRoundedHalfUp) {
    const rt::gpu::Rectangle screen{0, 0, 720, 1280};
    const rt::gpu::Point zoom = WebViewPlacement::marginZoom(screen);
    // The axes zoom separately: 720 / 320 = 2.25 across and 1280 / 480 = 2.6667 down.
    EXPECT_DOUBLE_EQ(zoom.x, 2.25);
    EXPECT_NEAR(zoom.y, 2.6667, 1e-4);
    // 22.5 goes up to 23 and 26.67 to 27.
    EXPECT_EQ(WebViewPlacement::inset(screen, 10, 10, 10, 10, zoom), (rt::web::Viewport{23, 27, 720 - 46, 1280 - 54}));
    EXPECT_EQ(WebViewPlacement::inset({5, 7, 320, 480}, 3, 0, 0, 12, {1, 1}), (rt::web::Viewport{8, 7, 317, 468}));
    // A small screen never zooms below 1.
    const rt::gpu::Point small = WebViewPlacement::marginZoom({0, 0, 240, 320});
    EXPECT_EQ(small.x, 1);
    EXPECT_EQ(small.y, 1);
}

TEST(WebViewPlacementTest, PortalDensityScalesWithTheShortSide) {
    // 320 * 310 / 720 = 137.78: the density shrinks by how far the short side exceeds 310, so
    // turning the screen changes nothing. At 310 or below it is kept as given.
    EXPECT_NEAR(WebViewPlacement::portalDpi(320, {0, 0, 720, 1280}), 137.78, 0.005);
    EXPECT_NEAR(WebViewPlacement::portalDpi(320, {0, 0, 1280, 720}), 137.78, 0.005);
    EXPECT_EQ(WebViewPlacement::portalDpi(240, {0, 0, 310, 600}), 240);
    EXPECT_EQ(WebViewPlacement::portalDpi(240, {0, 0, 300, 400}), 240);
}

TEST(WebViewPlacementTest, IconStripEndsAtItsReferenceHeight) {
    struct Case {
        rt::gpu::Rectangle screen;
        double dy;
        rt::gpu::Rectangle strip;
    };
    // The number after the screen is the strip's bottom edge in reference units: at zoom 2, 380
    // lands at 760, and the strip, 90 * 2 = 180 high, starts at 580. The screen's own y is added
    // on top.
    const Case cases[] = {
        {{0, 0, 320, 480}, 380, {0, 290, 320, 90}},
        {{0, 0, 640, 960}, 380, {0, 580, 640, 180}},
        {{0, 0, 720, 1280}, 380, {0, 652.5, 720, 202.5}},   // portrait: the smaller of 2.25 and 2.67
        {{0, 0, 960, 640}, 100, {0, 20, 960, 180}},         // landscape: against 480 by 320
        {{10, 20, 320, 480}, 90, {10, 20, 320, 90}},
    };
    for (const auto& c : cases) {
        const rt::gpu::Rectangle strip = WebViewPlacement::iconStrip(c.screen, c.dy);
        EXPECT_DOUBLE_EQ(strip.x, c.strip.x);
        EXPECT_DOUBLE_EQ(strip.y, c.strip.y) << c.screen.width << "x" << c.screen.height;
        EXPECT_DOUBLE_EQ(strip.width, c.strip.width);
        EXPECT_DOUBLE_EQ(strip.height, c.strip.height);
    }
}

TEST(WebViewPlacementTest, PageZoomUsesTheWholeSize) {
    // The smaller ratio to 320 by 90 counts: 640 / 320 = 2 across, but 100 / 90 = 1.1111 down.
    EXPECT_NEAR(WebViewPlacement::pageZoom({0, 0, 640, 100}), 1.1111, 1e-4);
    EXPECT_EQ(WebViewPlacement::pageZoom({0, 0, 320, 90}), 1);
    EXPECT_EQ(WebViewPlacement::pageZoom({0, 0, 200, 50}), 1);
    EXPECT_EQ(WebViewPlacement::pageZoom({0, 0, 960.9, 270.9}), 3);   // 960 by 270
    EXPECT_EQ(int(320 / WebViewPlacement::pageZoom({0, 0, 640, 100})), 288);
}

}
