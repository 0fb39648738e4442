/*
 * Integer rectangle arithmetic whose double inputs are cut to 32-bit edges by TextNumber::toInt32,
 * so fractions drop toward zero and large values wrap. Sizes are derived from the edges and not
 * stored, so setting a width moves the right edge. Intersection tests for overlap first and only
 * then computes the common part, leaving its target untouched on a miss.
 */
#include "general/Rect.h"

#include <algorithm>

#include "general/Module.h"
#include "general/TextNumber.h"

Rect::Rect(double l, double t, double r, double b) {
    setRect(l, t, r, b);
}

Rect Rect::Bounds(double x, double y, double cx, double cy) {
    Rect r;
    r.setBounds(x, y, cx, cy);
    return r;
}

void Rect::assign(const Rect& rect) {
    left = rect.left;
    top = rect.top;
    right = rect.right;
    bottom = rect.bottom;
}

void Rect::setRect(double l, double t, double r, double b) {
    left = TextNumber::toInt32(l);
    top = TextNumber::toInt32(t);
    right = TextNumber::toInt32(r);
    bottom = TextNumber::toInt32(b);
}

// Left and top are stored first because setWidth and setHeight add to them: l 10.7 and cx 5.6 give
// left 10 and right 15.
void Rect::setBounds(double l, double t, double cx, double cy) {
    left = TextNumber::toInt32(l);
    top = TextNumber::toInt32(t);
    setWidth(cx);
    setHeight(cy);
}

void Rect::readFromByteArray(rt::codec::ByteView buff, std::size_t& position) {
    assign(Module::readRectFromByteArray(buff, position));
}

void Rect::setWidth(double n) {
    right = TextNumber::toInt32(static_cast<double>(left) + n);
}

void Rect::setHeight(double n) {
    bottom = TextNumber::toInt32(static_cast<double>(top) + n);
}

void Rect::offset(double x, double y) {
    setRect(left + x, top + y, right + x, bottom + y);
}

// Edges only: a rectangle of zero width inside another still overlaps it.
bool Rect::overlaps(const Rect& rect) const {
    return left < rect.right && right > rect.left && top < rect.bottom && bottom > rect.top;
}

// Meaningful only after overlaps has returned true; for disjoint input the edges can cross.
Rect Rect::overlap(const Rect& rect) const {
    Rect r;
    r.left = std::max(left, rect.left);
    r.top = std::max(top, rect.top);
    r.right = std::min(right, rect.right);
    r.bottom = std::min(bottom, rect.bottom);
    return r;
}

bool Rect::intersect(Rect& result, const Rect& rect) const {
    if (!overlaps(rect)) return false;
    // The common part is a new Rect, so result may be the same object as rect.
    result.assign(overlap(rect));
    return true;
}

bool Rect::intersects(const Rect& rect) {
    if (!overlaps(rect)) return false;
    assign(overlap(rect));
    return true;
}

// An empty side is skipped, since a default 0,0,0,0 would otherwise stretch 5,5,9,9 to 0,0,9,9.
void Rect::union_(const Rect& rect) {
    if (rect.isEmpty()) return;
    if (isEmpty()) {
        assign(rect);
        return;
    }
    left = std::min(left, rect.left);
    top = std::min(top, rect.top);
    right = std::max(right, rect.right);
    bottom = std::max(bottom, rect.bottom);
}

bool Rect::isEqual(const Rect& rect) const {
    return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
}

Rect::Rectangle Rect::getRectangle() const {
    return {double(left), double(top), double(getWidth()), double(getHeight())};
}

bool Rect::ptIn(const IntPoint& point) const {
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}
