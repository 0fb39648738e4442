/*
 * Combines two rectangles by comparing their edges, then turns the chosen edges back into a
 * position and size.
 */
#include "rt/draw/Rectangle.h"
#include <algorithm>

namespace rt::draw {

Rectangle Rectangle::united(const Rectangle& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that merely touch share no area and give the empty default.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

}
