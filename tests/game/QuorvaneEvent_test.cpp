/*
 * Covers two event classes that share their type strings: one with phase and cancelable flag, and
 * a shorter one for the GPU side. Fresh events are checked for their text form and empty payload.
 * The last test sends one through a dispatcher and reads the source object and value back inside a
 * listener.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/QuorvaneEvent.h"
#include "game/QuorvaneGpuEvent.h"
#include "rt/gpu/EventDispatcher.h"

namespace {

TEST(QuorvaneEventTest, ToStringFormats) {
    const QuorvaneEvent plain(nullptr, QuorvaneEvent::LOADED);
    EXPECT_EQ(plain.toString(), "[QuorvaneEvent type=\"loaded\" bubbles=false cancelable=false eventPhase=2]");
    const QuorvaneEvent flagged(nullptr, QuorvaneEvent::SAVE, true, true);
    EXPECT_EQ(flagged.toString(), "[QuorvaneEvent type=\"quorvane_save\" bubbles=true cancelable=true eventPhase=2]");
    // The GPU event prints the same class name but leaves out cancelable and eventPhase.
    const QuorvaneGpuEvent gpu(nullptr, QuorvaneGpuEvent::CLICK);
    EXPECT_EQ(gpu.toString(), "[QuorvaneEvent type=\"quorvane_click\" bubbles=false]");
}

TEST(QuorvaneEventTest, FreshEventsCarryNoPayload) {
    const QuorvaneEvent plain(nullptr, QuorvaneEvent::CLOSED);
    const QuorvaneGpuEvent gpu(nullptr, QuorvaneGpuEvent::CLOSED);
    // NaN marks a number that was not set, which keeps it apart from a real 0. It never equals
    // itself, so isnan is needed here.
    for (double value : {plain.nValue, plain.xInRoom, plain.yInRoom, gpu.nValue, gpu.xInRoom, gpu.yInRoom})
        EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(gpu.index, 0);
    EXPECT_FALSE(plain.bubbles());
    EXPECT_FALSE(plain.cancelable());
}

TEST(QuorvaneEventTest, BothClassesShareTheTypeStrings) {
    EXPECT_EQ(QuorvaneEvent::CLOSED, QuorvaneGpuEvent::CLOSED);
    // Not all type strings carry the "quorvane_" prefix, so listeners should use the constants.
    EXPECT_EQ(QuorvaneEvent::GETITEM, "getitem");
    EXPECT_EQ(QuorvaneEvent::MOVE, "move");
    EXPECT_EQ(QuorvaneEvent::MOUSEOVER, "quorvane_mouseover");
    EXPECT_EQ(QuorvaneGpuEvent::WEBCLOSE, "quorvane_webclose");
    EXPECT_EQ(QuorvaneGpuEvent::SCRSIZECHANGEABLE, "quorvane_scrsizechangeable");
}

TEST(QuorvaneEventTest, ListenersReadTheSourceObjectAndPayload) {
    rt::gpu::EventDispatcher sender;
    const int items[] = {1, 2};
    const int* seen = nullptr;
    double value = 0;
    sender.addEventListener(QuorvaneEvent::GETITEM, [&](rt::gpu::Event& event) {
        auto& quorvane = dynamic_cast<QuorvaneEvent&>(event);
        // The object is asked for as const int*, the very type it was stored with below.
        seen = quorvane.objectAs<const int*>();
        value = quorvane.nValue;
        EXPECT_EQ(quorvane.eventPhase(), QuorvaneEvent::AT_TARGET);
    });
    QuorvaneEvent event(static_cast<const int*>(items), QuorvaneEvent::GETITEM);
    event.nValue = 3;
    // Listeners run before this call returns, so the captured variables can be checked right after
    // it.
    sender.dispatchEvent(event);
    EXPECT_EQ(seen, items);
    EXPECT_EQ(value, 3);
    // An event without a source object gives a null pointer instead of failing.
    EXPECT_EQ(QuorvaneEvent(nullptr, QuorvaneEvent::MISS).objectAs<const int*>(), nullptr);
}

}
