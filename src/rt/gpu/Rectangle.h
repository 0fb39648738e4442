#pragma once
#include "rt/gpu/Point.h"

namespace rt::gpu {

// An axis-aligned box; the right and bottom edges lie outside it.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(const Point& p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    Rectangle intersection(const Rectangle& other) const;   // empty (zero size) when they do not overlap
    Rectangle unite(const Rectangle& other) const;          // smallest box holding both
    bool operator==(const Rectangle&) const = default;
};

}
