/*
 * Checks when the application draws: the first frame, a frame after requestRender and a frame
 * after a resize call the render listeners, while idle frames skip them. The fixture counts frames
 * and renders separately to tell the two apart.
 */
#include <gtest/gtest.h>

#include "HeadlessApp.h"

class Rendering : public testing::Test, public HeadlessApp {
protected:
    int frames = 0;
    int renders = 0;
    rt::app::Subscription frame = app.onEnterFrame([this](int) { ++frames; });
    rt::app::Subscription render = app.onRender([this] { ++renders; });
};

// Frames that draw nothing still run every phase before drawing, so timers and step machines
// see each one.
TEST_F(Rendering, OnlyFramesAfterARequestDrawAndPresent) {
    int ticks = 0;
    auto timer = app.setInterval(16, [&] { ++ticks; });
    app.step(16);
    EXPECT_EQ(renders, 1);   // the first frame always draws
    EXPECT_EQ(app.framesPresented(), 1);
    for (int i = 0; i < 5; ++i) app.step(16);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(ticks, 6);
    EXPECT_FALSE(app.renderRequested());
    app.requestRender();
    EXPECT_TRUE(app.renderRequested());
    app.step(16);
    app.step(16);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(app.framesPresented(), 2);
}

TEST_F(Rendering, ARequestMadeWhileDrawingIsForTheNextFrame) {
    bool again = true;
    auto redraw = app.onRender([&] {
        // Asks once, during the first draw. Step one draws as the first frame, step two answers
        // the request and step three has none left, so the count is 2.
        if (std::exchange(again, false)) app.requestRender();
    });
    app.step(16);
    app.step(16);
    app.step(16);
    EXPECT_EQ(renders, 2);
}

TEST_F(Rendering, AResizedWindowDraws) {
    app.step(16);
    app.injectResize(300, 500);
    app.step(16);
    EXPECT_EQ(renders, 2);
}
