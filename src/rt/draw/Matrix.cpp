/*
 * Builds, chains, inverts and applies 2D affine transforms; only transformPoint writes to its
 * arguments, the rest return a new matrix.
 */
#include "rt/draw/Matrix.h"
#include <cmath>
#include <stdexcept>

namespace rt::draw {

namespace {
constexpr double GRADIENT_SPAN = 1638.4;   // the gradient square's side in its own units
}

Matrix Matrix::rotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

Matrix Matrix::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    double sx = width / GRADIENT_SPAN, sy = height / GRADIENT_SPAN;
    double c = std::cos(rotation), s = std::sin(rotation);
    // The gradient square is centred on 0, so the translation is the box centre: with width 200,
    // tx 10 and no rotation, x = 819.2 maps to 100 + 110 = 210, the right edge.
    return {c * sx, s * sy, -s * sx, c * sy, tx + width / 2, ty + height / 2};
}

Matrix Matrix::then(const Matrix& o) const {
    return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

Matrix Matrix::inverted() const {
    double det = a * d - b * c;
    // NaN compares unequal to 0, so the finite test is what catches it.
    if (det == 0 || !std::isfinite(det)) throw std::runtime_error("matrix is not invertible");
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

void Matrix::transformPoint(double& x, double& y) const {
    double nx = a * x + c * y + tx;
    // Needs the old x, which is why x is stored last.
    y = b * x + d * y + ty;
    x = nx;
}

}
