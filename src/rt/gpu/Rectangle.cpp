/*
 * Computes the overlap and the enclosing box of two rectangles from their edges, then turns the
 * edges back into a position and a size.
 */
#include "rt/gpu/Rectangle.h"
#include <algorithm>

namespace rt::gpu {

Rectangle Rectangle::intersection(const Rectangle& other) const {
    double left = std::max(x, other.x);
    double top = std::max(y, other.y);
    double r = std::min(right(), other.right());
    double b = std::min(bottom(), other.bottom());
    // Boxes that merely touch count as not overlapping, so no negative size comes out.
    if (r <= left || b <= top) return {left, top, 0, 0};
    return {left, top, r - left, b - top};
}

Rectangle Rectangle::unite(const Rectangle& other) const {
    double left = std::min(x, other.x);
    double top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

}
