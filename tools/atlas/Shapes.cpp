/*
 * Computes outlines as points and adds them to the path the caller has open, and prepares
 * gradients for beginGradientFill. The path helpers neither begin nor end a fill, nor set a line
 * style; that is left to the caller. Angles are in degrees, turning clockwise because y grows
 * downwards.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace atlas {

namespace {

constexpr double DEG = std::numbers::pi / 180;

}

// Returns to the first point so that a stroked outline closes too. An empty list adds nothing.
void Shapes::polygon(rt::draw::Graphics& g, const std::vector<Point>& points) {
    if (points.empty()) return;
    g.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) g.lineTo(points[i].x, points[i].y);
    g.lineTo(points[0].x, points[0].y);
}

// Even steps use the outer radius and odd ones the inner, 180 / n degrees apart: five points give
// ten corners 36 degrees apart. The -90 puts the first at the top.
void Shapes::star(rt::draw::Graphics& g, double cx, double cy, double outer, double inner, int n, double rotation) {
    std::vector<Point> pts;
    for (int i = 0; i < 2 * n; ++i) {
        double a = (rotation - 90 + i * 180.0 / n) * DEG;
        double r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(g, pts);
}

std::vector<Shapes::Point> Shapes::arcPoints(double cx, double cy, double r, double from, double to) {
    // One segment for about every 6 degrees, but at least 4: a 90 degree arc gets 15 segments and
    // 16 points. Both ends are included, so the result is never empty and arc can read pts[0].
    int steps = std::max(4, int(std::abs(to - from) / 6));
    std::vector<Point> pts;
    for (int i = 0; i <= steps; ++i) {
        double a = (from + (to - from) * i / steps) * DEG;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void Shapes::arc(rt::draw::Graphics& g, double cx, double cy, double r, double from, double to, bool connect) {
    auto pts = arcPoints(cx, cy, r, from, to);
    if (connect) g.lineTo(pts[0].x, pts[0].y);
    else g.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) g.lineTo(pts[i].x, pts[i].y);
}

void Shapes::ring(rt::draw::Graphics& g, double cx, double cy, double outer, double inner) {
    g.drawCircle(cx, cy, outer);
    g.drawCircle(cx, cy, inner);
}

std::vector<Shapes::Point> Shapes::heart(double x, double y, double w, double h, bool flipped) {
    // The classic parametric heart, scaled into the box.
    std::vector<Point> raw;
    for (int i = 0; i < 120; ++i) {
        double t = 2 * std::numbers::pi * i / 120;
        double px = 16 * std::pow(std::sin(t), 3);
        // The minus sign turns the formula's upward y into the screen's downward y.
        double py = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        raw.push_back({px, py});
    }
    // The extremes are measured on the sampled points, so the scaled heart touches all four sides
    // of the box. They are iterators into raw, which must not change before they are read.
    auto [minX, maxX] = std::minmax_element(raw.begin(), raw.end(), [](Point a, Point b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(raw.begin(), raw.end(), [](Point a, Point b) { return a.y < b.y; });
    double x0 = minX->x, sx = w / (maxX->x - minX->x), y0 = minY->y, sy = h / (maxY->y - minY->y);
    std::vector<Point> pts;
    for (Point p : raw) {
        double ny = (p.y - y0) * sy;
        pts.push_back({x + (p.x - x0) * sx, flipped ? y + h - ny : y + ny});
    }
    return pts;
}

rt::draw::Graphics::Gradient Shapes::vertical(uint32_t top, uint32_t bottom, double x, double y, double w, double h,
                                              double alpha) {
    rt::draw::Graphics::Gradient g;
    g.colors = {top, bottom};
    g.alphas = {alpha, alpha};
    g.ratios = {0, 255};
    // The quarter turn makes the gradient run down the box instead of across it. The type is left
    // at its default here, whereas radial sets its own.
    g.matrix = rt::draw::Matrix::createGradientBox(w, h, std::numbers::pi / 2, x, y);
    return g;
}

rt::draw::Graphics::Gradient Shapes::radial(uint32_t inner, uint32_t outer, double x, double y, double w, double h,
                                            double innerAlpha, double outerAlpha) {
    rt::draw::Graphics::Gradient g;
    g.type = rt::draw::Graphics::GradientType::Radial;
    g.colors = {inner, outer};
    g.alphas = {innerAlpha, outerAlpha};
    g.ratios = {0, 255};
    g.matrix = rt::draw::Matrix::createGradientBox(w, h, 0, x, y);
    return g;
}

}
