/*
 * Bounds a glow's settings once, at construction: colour to 24 bits, negative blur to 0, quality
 * 20 to 15.
 */
#include "rt/draw/GlowFilter.h"
#include <algorithm>

namespace rt::draw {

GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality)
    : _color(color & 0xFFFFFF), _alpha(std::clamp(alpha, 0.0, 1.0)), _blurX(std::max(0.0, blurX)),
      _blurY(std::max(0.0, blurY)), _strength(std::max(0.0, strength)), _quality(std::clamp(quality, 1, 15)) {}

}
