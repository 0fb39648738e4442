/*
 * Composes, inverts and applies 2D affine transforms to points and boxes.
 */
#include "rt/gpu/Matrix.h"
#include <algorithm>

namespace rt::gpu {

// Order matters: scaling by 2 and then shifting by 10 takes x = 3 to 16, while the reverse order
// gives 26.
Matrix Matrix::then(const Matrix& n) const {
    return {a * n.a + b * n.c, a * n.b + b * n.d,
            c * n.a + d * n.c, c * n.b + d * n.d,
            tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

Matrix Matrix::inverted() const {
    double det = a * d - b * c;
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det,
            (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Point Matrix::transform(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    const Point corners[4] = {transform({r.x, r.y}), transform({r.right(), r.y}),
                              transform({r.x, r.bottom()}), transform({r.right(), r.bottom()})};
    // Given an initializer list, minmax returns values rather than references, so the bindings
    // outlive the temporary list.
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {minX, minY, maxX - minX, maxY - minY};
}

}
