#include "rt/gpu/Quad.h"
#include <algorithm>
#include <cmath>
#include "rt/gpu/detail/Painter.h"

namespace rt::gpu {

Quad::Quad(double width, double height, uint32_t color) : _localWidth(width), _localHeight(height) {
    std::fill(std::begin(_colors), std::end(_colors), color & 0xFFFFFF);
}

void Quad::setColor(uint32_t rgb) {
    for (auto& corner : _colors) assignShown(corner, rgb & 0xFFFFFF);
}

void Quad::setLocalSize(double width, double height) {
    assignShown(_localWidth, width);
    assignShown(_localHeight, height);
}

Rectangle Quad::bounds(const DisplayObject* targetSpace) const {
    Rectangle local{0, 0, _localWidth, _localHeight};
    return targetSpace == this ? local : getTransformationMatrix(targetSpace).transformBounds(local);
}

bool Quad::hitsContent(const Point& local) const { return Rectangle{0, 0, _localWidth, _localHeight}.contains(local); }

void Quad::fillCorners(Vertex (&corners)[4]) const {
    const float w = static_cast<float>(_localWidth), h = static_cast<float>(_localHeight);
    const float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(_alphas[i], 0.0, 1.0) * 255));
        corners[i] = Vertex{xs[i], ys[i], (alpha << 24) | _colors[i], xs[i] == 0 ? 0.f : 1.f, ys[i] == 0 ? 0.f : 1.f};
    }
}

namespace {

int channel(uint32_t color, int shift) { return int((color >> shift) & 0xFF); }

// The colour a fraction t of the way from one colour to the other, channel by channel.
uint32_t mix(uint32_t from, uint32_t to, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double value = channel(from, shift) + (channel(to, shift) - channel(from, shift)) * t;
        out |= uint32_t(std::lround(value)) << shift;
    }
    return out;
}

}

// The software renderer interpolates colour across a triangle pixel by pixel, which costs a
// full-screen gradient many times a plain fill. A top-to-bottom gradient is drawn as one band per
// colour step instead: the same picture at 8 bits a channel, each band a uniform fill.
void Quad::render(detail::Painter& painter) {
    Vertex corners[4];
    fillCorners(corners);
    const uint32_t top = corners[0].color, bottom = corners[2].color;
    if (top != bottom && corners[1].color == top && corners[3].color == bottom) {
        int steps = 1;
        for (int shift = 0; shift < 32; shift += 8) steps = std::max(steps, std::abs(channel(top, shift) - channel(bottom, shift)));
        const float h = corners[2].y;
        for (int i = 0; i < steps; ++i) {
            const float y0 = h * float(i) / float(steps), y1 = h * float(i + 1) / float(steps);
            const uint32_t color = mix(top, bottom, (i + 0.5) / steps);
            const Vertex band[4] = {{corners[0].x, y0, color, 0, 0}, {corners[1].x, y0, color, 1, 0},
                                    {corners[2].x, y1, color, 0, 1}, {corners[3].x, y1, color, 1, 1}};
            painter.addQuad(nullptr, band);
        }
        return;
    }
    painter.addQuad(nullptr, corners);
}

}
