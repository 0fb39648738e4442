/*
 * Turns a time ratio into an eased ratio, and a text name into an Easing. An Easing packs a family
 * and a mode into one number: compose() builds it and ease() splits it again, so the order of
 * Family and Mode must match the public enum. Just the ease-in curves are written out; easeOut()
 * mirrors them and easeMode() joins halves of both.
 */
#include "rt/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace rt::tween {
namespace {

enum Family : int { Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back, Elastic, Bounce, FAMILY_COUNT };
enum Mode : int { In, Out, InOut, OutIn, MODE_COUNT };

constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double ELASTIC_PERIOD = 0.3;

// Four parabolas that meet at height 1: s is p squared, so at t = 1 / p the first gives 1 and the
// second 0.25 + 0.75.
double bounceOut(double t)
{
    constexpr double s = 7.5625;
    constexpr double p = 2.75;
    if (t < 1 / p) return s * t * t;
    if (t < 2 / p) { t -= 1.5 / p; return s * t * t + 0.75; }
    if (t < 2.5 / p) { t -= 2.25 / p; return s * t * t + 0.9375; }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}

// Every family is defined by its ease-in curve on [0, 1]; the other modes are built from it.
double easeIn(Family family, double t)
{
    using std::numbers::pi;
    switch (family) {
    case Quad: return t * t;
    case Cubic: return t * t * t;
    case Quart: return t * t * t * t;
    case Quint: return t * t * t * t * t;
    case Sine: return 1 - std::cos(t * pi / 2);
    // The power alone would give about 0.001 at 0, and the half-and-half modes do reach 0 here at
    // their midpoint.
    case Expo: return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
    case Circ: return 1 - std::sqrt(1 - t * t);
    case Back: return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
    case Elastic: {
        if (t == 0 || t == 1) return t;
        const double s = ELASTIC_PERIOD / 4;
        const double u = t - 1;
        return -std::pow(2, 10 * u) * std::sin((u - s) * 2 * pi / ELASTIC_PERIOD);
    }
    case Bounce: return 1 - bounceOut(1 - t);
    case FAMILY_COUNT: break;
    }
    return t;
}

double easeOut(Family family, double t) { return 1 - easeIn(family, 1 - t); }

double easeMode(Family family, Mode mode, double t)
{
    switch (mode) {
    case In: return easeIn(family, t);
    case Out: return easeOut(family, t);
    // Each half runs a full curve at double speed and half height: Quad at 0.75 gives 0.5 + 0.75 /
    // 2 = 0.875.
    case InOut: return t < 0.5 ? easeIn(family, 2 * t) / 2 : 0.5 + easeOut(family, 2 * t - 1) / 2;
    case OutIn: return t < 0.5 ? easeOut(family, 2 * t) / 2 : 0.5 + easeIn(family, 2 * t - 1) / 2;
    case MODE_COUNT: break;
    }
    return t;
}

constexpr std::array<std::string_view, FAMILY_COUNT> FAMILY_NAMES = {
    "Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic", "Bounce"};

// Longest prefixes first, so that "easeInOut" is not read as "easeIn" followed by "Out".
constexpr std::array<std::pair<std::string_view, Mode>, MODE_COUNT> MODE_PREFIXES = {{
    {"easeInOut", InOut}, {"easeOutIn", OutIn}, {"easeIn", In}, {"easeOut", Out}}};

Easing compose(Family family, Mode mode)
{
    return static_cast<Easing>(1 + int(family) * int(MODE_COUNT) + int(mode));
}

}

double ease(Easing easing, double t)
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (easing == Easing::Linear) return t;
    // Linear takes 0, so the rest count from 1: OutCubic is 6, code 5, family 1 and mode 1.
    const int code = static_cast<int>(easing) - 1;
    return easeMode(static_cast<Family>(code / MODE_COUNT), static_cast<Mode>(code % MODE_COUNT), t);
}

Easing easingNamed(std::string_view name)
{
    if (name == "linear") return Easing::Linear;
    for (const auto& [prefix, mode] : MODE_PREFIXES) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view family = name.substr(prefix.size());
        if (family.empty()) return compose(Cubic, mode);
        for (int f = 0; f < FAMILY_COUNT; ++f)
            if (FAMILY_NAMES[f] == family) return compose(static_cast<Family>(f), mode);
        // The longest matching prefix decides; an unknown family after it goes straight to the
        // throw.
        break;
    }
    throw std::runtime_error("unknown easing \"" + std::string(name) + "\"");
}

}
