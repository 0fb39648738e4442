#pragma once
#include <cstddef>
#include <cstdint>

#include "general/IntPoint.h"
#include "rt/codec/Bytes.h"

// An integer rectangle: left and top inclusive, right and bottom exclusive.
class Rect {
public:
    struct Rectangle {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    explicit Rect(double l = 0, double t = 0, double r = 0, double b = 0);
    static Rect Bounds(double x, double y, double cx, double cy);

    void assign(const Rect& rect);
    Rect clone() const { return *this; }
    void setRect(double l, double t, double r, double b);
    void setBounds(double l, double t, double cx, double cy);
    // Left, top, right and bottom as four signed 32-bit integers in the item data's byte order
    // (little-endian) from `position`, which moves past them. Throws "End of data" on a short
    // buffer and leaves the rectangle as it was.
    void readFromByteArray(rt::codec::ByteView buff, std::size_t& position);
    // Spans in 64 bits: the distance between two 32-bit edges does not always fit in 32.
    int64_t getWidth() const { return int64_t(right) - left; }
    int64_t getHeight() const { return int64_t(bottom) - top; }
    void setWidth(double n);
    void setHeight(double n);
    void offset(double x, double y);
    bool intersect(Rect& result, const Rect& rect) const;
    bool intersects(const Rect& rect);
    void union_(const Rect& rect);          // "union" is a keyword in C++
    bool isEmpty() const { return getWidth() <= 0 || getHeight() <= 0; }
    bool isEqual(const Rect& rect) const;
    Rectangle getRectangle() const;
    bool ptIn(const IntPoint& point) const;

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

private:
    bool overlaps(const Rect& rect) const;
    Rect overlap(const Rect& rect) const;
};
