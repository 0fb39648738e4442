#pragma once
#include <cstdint>
#include <vector>

#include "rt/draw/Graphics.h"

namespace atlas {

// Outlines that the drawing recorder has no call for, added to its current path. Curves are
// laid down as fine polylines, which at these picture sizes cannot be told from true curves.
class Shapes {
public:
    struct Point {
        double x;
        double y;
    };

    static void polygon(rt::draw::Graphics& g, const std::vector<Point>& points);
    // n points, the first straight up turned by `rotation` degrees.
    static void star(rt::draw::Graphics& g, double cx, double cy, double outer, double inner, int n,
                     double rotation = 0);
    // An open arc from `from` to `to` degrees (0 = right, clockwise on screen); starts a new
    // sub-path unless `connect`.
    static void arc(rt::draw::Graphics& g, double cx, double cy, double r, double from, double to,
                    bool connect = false);
    // The points of an arc, for outlines built from several pieces.
    static std::vector<Point> arcPoints(double cx, double cy, double r, double from, double to);
    // A filled ring: the even-odd fill leaves the inner circle open.
    static void ring(rt::draw::Graphics& g, double cx, double cy, double outer, double inner);
    // The curved heart outline inside the box, point at the bottom (flipped: point at the top).
    static std::vector<Point> heart(double x, double y, double w, double h, bool flipped = false);
    // A top-to-bottom linear gradient over the box, for beginGradientFill.
    static rt::draw::Graphics::Gradient vertical(uint32_t top, uint32_t bottom, double x, double y, double w,
                                                 double h, double alpha = 1);
    // A radial gradient from the centre outwards over the box.
    static rt::draw::Graphics::Gradient radial(uint32_t inner, uint32_t outer, double x, double y, double w, double h,
                                               double innerAlpha = 1, double outerAlpha = 1);
};

}
