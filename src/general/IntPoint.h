/*
 * A small value type: coordinates come in as doubles, are stored as 32-bit integers, and are
 * copied, compared and exchanged as a pair.
 */
#pragma once
#include <cstdint>

// An integer point of the item graphics.
class IntPoint {
public:
    // explicit keeps a bare number from silently turning into a point.
    explicit IntPoint(double ax = 0, double ay = 0);

    void assign(const IntPoint& point) { x = point.x; y = point.y; }
    void setXY(double ax, double ay);
    IntPoint clone() const { return *this; }
    bool equals(const IntPoint& point) const { return x == point.x && y == point.y; }
    void swap(IntPoint& point);

    int32_t x = 0;
    int32_t y = 0;
};
