#pragma once
#include <cstdint>

namespace rt::draw {

// An outer glow: the object's alpha blurred, coloured and laid under the object.
class GlowFilter {
public:
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
               double strength = 2, int quality = 1);

    uint32_t color() const { return _color; }
    double alpha() const { return _alpha; }
    double blurX() const { return _blurX; }
    double blurY() const { return _blurY; }
    double strength() const { return _strength; }
    int quality() const { return _quality; }

private:
    uint32_t _color;
    double _alpha;
    double _blurX;
    double _blurY;
    double _strength;
    int _quality;
};

}
