#pragma once

namespace rt::draw {

// A 2D affine transform (x' = a·x + c·y + tx, y' = b·x + d·y + ty), the form in which drawings
// place gradients, bitmap fills and objects drawn into bitmaps.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);

    // The gradient box: maps the gradient's own square (-819.2..819.2 on both axes) onto a box of
    // width × height at (tx, ty), turned by rotation radians about the box centre.
    static Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

    Matrix then(const Matrix& outer) const;   // this transform followed by outer
    Matrix inverted() const;                  // throws std::runtime_error when not invertible
    void transformPoint(double& x, double& y) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

}
