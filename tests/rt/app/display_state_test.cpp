/*
 * Switches a headless window to full screen and back, and checks the reported state, the stage
 * size and the widths given to the resize listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessApp.h"
#include "rt/app/DisplayState.h"

using rt::app::DisplayState;

TEST(DisplayStateTest, SwitchesTheWindowToFullScreenAndBackWithAResize) {
    HeadlessApp device;
    std::vector<int> widths;
    auto resizes = device.app.onResize([&](int width, int) { widths.push_back(width); });
    EXPECT_EQ(DisplayState::get(device.app), DisplayState::NORMAL);

    ASSERT_TRUE(DisplayState::set(device.app, DisplayState::FULL_SCREEN));
    EXPECT_TRUE(DisplayState::isFullScreen(DisplayState::get(device.app)));
    // Stepping between the two switches lets the first resize reach the listener, so both widths
    // are recorded separately.
    device.app.step(16);

    ASSERT_TRUE(DisplayState::set(device.app, DisplayState::NORMAL));
    EXPECT_EQ(DisplayState::get(device.app), DisplayState::NORMAL);
    device.app.step(16);
    EXPECT_EQ(device.app.stageWidth(), 360);
    EXPECT_EQ(device.app.stageHeight(), 640);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GT(widths[0], 360) << "full screen covers the display";
    EXPECT_EQ(widths[1], 360);
}
