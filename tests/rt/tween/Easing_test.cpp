/*
 * Checks the easing curves by number and by name. A table holds sample points for each family, a
 * sweep over the whole enum checks what all curves share, namely their ends and the clamping
 * outside 0 to 1, and a last test maps text names to curves. The sweep works on the enum's numeric
 * values, so it depends on their order.
 */
#include "rt/tween/Easing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using rt::tween::ease;
using rt::tween::Easing;
using rt::tween::easingNamed;

namespace {

// One sample: the curve's value at time t, where both the time and the distance covered run from 0
// to 1. Back and elastic curves leave that range on the way.
struct Point {
    Easing easing;
    double t;
    double expected;
};

// Reference values of the Penner curves; in-out and out-in are the in and out halves joined at 0.5.
const Point KNOWN_POINTS[] = {
    {Easing::Linear, 0.25, 0.25},
    {Easing::InQuad, 0.25, 0.0625}, {Easing::OutQuad, 0.25, 0.4375}, {Easing::InOutQuad, 0.25, 0.125},
    {Easing::InQuad, 0.5, 0.25}, {Easing::OutQuad, 0.5, 0.75}, {Easing::OutInQuad, 0.25, 0.375},
    {Easing::InCubic, 0.25, 0.015625}, {Easing::OutCubic, 0.25, 0.578125}, {Easing::InOutCubic, 0.25, 0.0625},
    {Easing::InCubic, 0.5, 0.125}, {Easing::OutCubic, 0.5, 0.875},
    {Easing::InQuart, 0.25, 0.00390625}, {Easing::OutQuart, 0.25, 0.68359375}, {Easing::InOutQuart, 0.25, 0.03125},
    {Easing::InQuart, 0.5, 0.0625}, {Easing::OutQuart, 0.5, 0.9375},
    {Easing::InQuint, 0.25, 0.0009765625}, {Easing::OutQuint, 0.25, 0.7626953125}, {Easing::InOutQuint, 0.25, 0.015625},
    {Easing::InQuint, 0.5, 0.03125}, {Easing::OutQuint, 0.5, 0.96875},
    {Easing::InSine, 0.25, 0.0761204675}, {Easing::OutSine, 0.25, 0.3826834324}, {Easing::InOutSine, 0.25, 0.1464466094},
    {Easing::InSine, 0.5, 0.2928932188}, {Easing::OutSine, 0.5, 0.7071067812},
    {Easing::InExpo, 0.25, 0.0055242717}, {Easing::OutExpo, 0.25, 0.8232233047}, {Easing::InOutExpo, 0.25, 0.015625},
    {Easing::InExpo, 0.5, 0.03125}, {Easing::OutExpo, 0.5, 0.96875},
    {Easing::InCirc, 0.25, 0.0317541634}, {Easing::OutCirc, 0.25, 0.6614378278}, {Easing::InOutCirc, 0.25, 0.0669872981},
    {Easing::InCirc, 0.5, 0.1339745962}, {Easing::OutCirc, 0.5, 0.8660254038},
    {Easing::InBack, 0.25, -0.0641365625}, {Easing::OutBack, 0.25, 0.8174096875}, {Easing::InOutBack, 0.25, -0.04384875},
    {Easing::InBack, 0.5, -0.0876975}, {Easing::OutBack, 0.5, 1.0876975}, {Easing::OutInBack, 0.75, 0.45615125},
    {Easing::InElastic, 0.25, -0.0055242717}, {Easing::OutElastic, 0.25, 0.9116116524}, {Easing::InOutElastic, 0.25, -0.0078125},
    {Easing::InElastic, 0.5, -0.015625}, {Easing::OutElastic, 0.5, 1.015625},
    {Easing::InBounce, 0.25, 0.02734375}, {Easing::OutBounce, 0.25, 0.47265625}, {Easing::InOutBounce, 0.25, 0.1171875},
    {Easing::InBounce, 0.5, 0.234375}, {Easing::OutBounce, 0.5, 0.765625},
};

TEST(Easing, KnownPointsOfEachFamily)
{
    for (const auto& p : KNOWN_POINTS)
        EXPECT_NEAR(ease(p.easing, p.t), p.expected, 1e-9) << "easing " << static_cast<int>(p.easing) << " at " << p.t;
}

TEST(Easing, EveryCurveStartsAtZeroPassesHalfwayAndEndsAtOneExactly)
{
    // Needs OutInBounce to stay the last value and each family to keep the order in, out, in-out,
    // out-in after value 0. Then (e - 1) % 4 is 2 or 3 for the joined curves: e = 3 and 4 are
    // tested at the midpoint, e = 5 starts the next family and is not.
    for (int e = 0; e <= static_cast<int>(Easing::OutInBounce); ++e) {
        const auto easing = static_cast<Easing>(e);
        // Compared exactly, so a tiny rounding error of a sine or a power at either end would
        // fail, and a finished tween would miss its target value.
        EXPECT_EQ(ease(easing, 0), 0) << e;
        EXPECT_EQ(ease(easing, 1), 1) << e;
        EXPECT_EQ(ease(easing, -0.5), 0) << e;
        EXPECT_EQ(ease(easing, 1.5), 1) << e;
        // Only the in-out and out-in curves are symmetric about the midpoint.
        if (e > 0 && (e - 1) % 4 >= 2) {
            EXPECT_NEAR(ease(easing, 0.5), 0.5, 1e-12) << e;
        }
    }
}

TEST(Easing, TextNames)
{
    // A name without a family means the cubic curve, so "easeIn" and "easeInCubic" stand for the
    // same shape.
    const std::pair<const char*, Easing> names[] = {
        {"linear", Easing::Linear},           {"easeIn", Easing::InCubic},
        {"easeOut", Easing::OutCubic},        {"easeInOut", Easing::InOutCubic},
        {"easeOutIn", Easing::OutInCubic},    {"easeInQuad", Easing::InQuad},
        {"easeInOutBack", Easing::InOutBack}, {"easeOutInBack", Easing::OutInBack},
        {"easeOutBounce", Easing::OutBounce}, {"easeInOutElastic", Easing::InOutElastic},
        {"easeOutCirc", Easing::OutCirc},     {"easeInSine", Easing::InSine},
    };
    for (const auto& [name, easing] : names) EXPECT_EQ(easingNamed(name), easing) << name;
    // Names must match whole and in case: a wrong capital, an unknown family or direction, or one
    // letter too many throws instead of falling back to some default curve.
    for (const char* bad : {"", "Linear", "easeInOutFoo", "easeSideways", "easeinback", "easeOutBackx"})
        EXPECT_THROW(easingNamed(bad), std::runtime_error) << bad;
}

}
