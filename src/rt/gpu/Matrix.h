#pragma once
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"

namespace rt::gpu {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // this transform followed by `next`
    Matrix then(const Matrix& next) const;
    Matrix inverted() const;                       // identity when the transform is singular
    Point transform(const Point& p) const;
    Rectangle transformBounds(const Rectangle& r) const;   // axis-aligned box of the transformed corners
    bool isSingular() const { return a * d - b * c == 0; }
    bool operator==(const Matrix&) const = default;
};

}
