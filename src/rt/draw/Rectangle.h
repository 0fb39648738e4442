#pragma once

namespace rt::draw {

// An axis-aligned rectangle in fractional units; width or height <= 0 is empty.
struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // The smallest rectangle holding both; an empty operand does not count.
    Rectangle united(const Rectangle& other) const;
    // The part shared by both, or an empty rectangle.
    Rectangle intersection(const Rectangle& other) const;
};

}
