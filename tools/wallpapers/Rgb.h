#pragma once
#include <algorithm>
#include <cstdint>

namespace wallpapers {

// A colour with channels 0..1 while it is being shaded; packed to 0xAARRGGBB only at the end,
// so that several layers of light and shade do not lose precision on the way.
struct Rgb {
    double r = 0, g = 0, b = 0;

    static constexpr Rgb hex(uint32_t rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    }
    constexpr Rgb scaled(double k) const { return {r * k, g * k, b * k}; }
    constexpr Rgb mixed(const Rgb& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
    uint32_t argb() const {
        auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
    static Rgb fromArgb(uint32_t argb) { return hex(argb & 0xFFFFFF); }
};

}
