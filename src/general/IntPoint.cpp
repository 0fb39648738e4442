/*
 * Constructor and setter share one conversion, so a point built from doubles and one set later
 * hold the same integers.
 */
#include "general/IntPoint.h"

#include <utility>

#include "general/TextNumber.h"

IntPoint::IntPoint(double ax, double ay) {
    setXY(ax, ay);
}

void IntPoint::setXY(double ax, double ay) {
    x = TextNumber::toInt32(ax);
    y = TextNumber::toInt32(ay);
}

void IntPoint::swap(IntPoint& point) {
    std::swap(x, point.x);
    std::swap(y, point.y);
}
