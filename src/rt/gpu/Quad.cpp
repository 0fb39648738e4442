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

void Quad::render(detail::Painter& painter) {
    Vertex corners[4];
    fillCorners(corners);
    painter.addQuad(nullptr, corners);
}

}
