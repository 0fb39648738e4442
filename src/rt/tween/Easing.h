#pragma once
#include <string_view>

namespace rt::tween {

// The easing curves of the tween library: linear, and ten families each eased in, out, in-out and
// out-in. The order is fixed (family by family, modes in that order) because ease() decodes it.
enum class Easing {
    Linear,
    InQuad, OutQuad, InOutQuad, OutInQuad,
    InCubic, OutCubic, InOutCubic, OutInCubic,
    InQuart, OutQuart, InOutQuart, OutInQuart,
    InQuint, OutQuint, InOutQuint, OutInQuint,
    InSine, OutSine, InOutSine, OutInSine,
    InExpo, OutExpo, InOutExpo, OutInExpo,
    InCirc, OutCirc, InOutCirc, OutInCirc,
    InBack, OutBack, InOutBack, OutInBack,
    InElastic, OutElastic, InOutElastic, OutInElastic,
    InBounce, OutBounce, InOutBounce, OutInBounce,
};

// The eased ratio at time ratio t; 0 gives exactly 0 and 1 exactly 1, so tweens land on their
// targets. Back and elastic overshoot between the ends.
double ease(Easing easing, double t);

// The easing of a text name: "linear", or "easeIn", "easeOut", "easeInOut" or "easeOutIn" followed
// by a family ("Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic",
// "Bounce"); with no family the curve is cubic. Throws std::runtime_error for any other name.
Easing easingNamed(std::string_view name);

}
