#include "game/ui/ScrollMotion.h"

#include <algorithm>

ScrollMotion::ScrollMotion(int64_t now) : _lastStepTime(now) {}

void ScrollMotion::press(double fingerY) {
    _dragging = true;
    _fingerY = _previousFingerY = fingerY;
    _velocity = 0;
}

void ScrollMotion::move(double fingerY) { _fingerY = fingerY; }

void ScrollMotion::release() { _dragging = false; }

double ScrollMotion::step(double offset, double viewport, double content, double edge, int64_t now) {
    const double k = std::max(1.0, double(now - _lastStepTime) / 25);
    _lastStepTime = now;
    if (content <= viewport) return offset;

    const double lowest = viewport - content;
    _velocity = _dragging ? dragStep(offset, lowest, edge) : coastStep(offset, lowest, k);
    return offset + _velocity;
}

// Pulling past an edge meets more resistance the further it goes, and none gets further than the
// edge distance: a single long step may land beyond it, and the plain factor would then turn
// negative and push the content against the finger.
double ScrollMotion::dragStep(double offset, double lowest, double edge) {
    double v = _fingerY - _previousFingerY;
    _previousFingerY = _fingerY;
    if (offset > 0 && v > 0) v *= std::max(0.0, (edge - offset) / edge);
    if (offset < lowest && v < 0) v *= std::max(0.0, (offset - lowest + edge) / edge);
    return v;
}

// Past an edge, the content springs back without crossing it.
double ScrollMotion::coastStep(double y, double lowest, double k) const {
    double v = _velocity;
    if (y > 0) v = v > 0 ? v * 0.9 / k - 0.05 * y : std::max(-y, -0.3 * y / k);
    if (y < lowest) v = v < 0 ? v * 0.9 / k + 0.05 * (lowest - y) : std::min(lowest - y, 0.3 * (lowest - y) / k);
    return v * 0.95 / k;
}
