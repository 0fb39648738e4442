/*
 * Checks Rect's integer edges: how they are built from numbers and bytes, how rectangles overlap
 * and join, and how wide spans are measured. The right and bottom edges lie outside the rectangle,
 * which decides the touching, empty and point cases. Several operations change the object they are
 * called on, so the tests copy a rectangle first where they need it again.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

#include "general/Rect.h"

TEST(Rect, ConstructionAndBounds) {
    Rect r(1, 2);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 0);
    // The right edge 0 lies left of the left edge 1, and such an inverted rectangle counts as
    // empty.
    EXPECT_TRUE(r.isEmpty());

    // Bounds takes a width and a height: 10 + 30 gives the right edge 40, 20 + 40 the bottom 60.
    Rect b = Rect::Bounds(10, 20, 30, 40);
    EXPECT_TRUE(b.isEqual(Rect(10, 20, 40, 60)));
    EXPECT_EQ(b.getWidth(), 30);
    EXPECT_EQ(b.getHeight(), 40);

    // Fractions are cut toward zero and large values wrap modulo 2^32, so 2^32 + 5 becomes 5.
    Rect f(1.9, -1.9, 4294967296.0 + 5, 0);
    EXPECT_EQ(f.left, 1);
    EXPECT_EQ(f.top, -1);
    EXPECT_EQ(f.right, 5);
}

TEST(Rect, OverlapTests) {
    Rect a(0, 0, 10, 10);
    Rect touching(10, 0, 20, 10);
    Rect result(7, 7, 7, 7);
    // Sharing the edge x = 10 is no overlap, and the result argument then keeps its old value.
    EXPECT_FALSE(a.intersect(result, touching));
    EXPECT_TRUE(result.isEqual(Rect(7, 7, 7, 7)));

    Rect inside(5, 5, 5, 8);   // zero width still overlaps; the intersection is empty
    EXPECT_TRUE(a.intersect(result, inside));
    EXPECT_TRUE(result.isEmpty());

    Rect b(5, 5, 15, 15);
    EXPECT_TRUE(a.intersect(result, b));
    EXPECT_TRUE(a.isEqual(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(result.isEqual(Rect(5, 5, 10, 10)));

    // intersects clips its own object to the overlap, unlike intersect, which writes to a separate
    // result; hence the copies.
    Rect c = a;
    EXPECT_TRUE(c.intersects(b));
    EXPECT_TRUE(c.isEqual(Rect(5, 5, 10, 10)));
    Rect d = a;
    EXPECT_FALSE(d.intersects(touching));
    EXPECT_TRUE(d.isEqual(a));
}

TEST(Rect, UnionAndPoints) {
    Rect empty;
    Rect a(1, 1, 3, 3);
    empty.union_(a);
    EXPECT_TRUE(empty.isEqual(a));
    Rect kept = a;
    // Zero width makes this one empty, so the union ignores it although it lies far outside.
    kept.union_(Rect(50, 50, 50, 60));
    EXPECT_TRUE(kept.isEqual(a));
    kept.union_(Rect(-1, 2, 2, 9));
    EXPECT_TRUE(kept.isEqual(Rect(-1, 1, 3, 9)));

    EXPECT_TRUE(a.ptIn(IntPoint(1, 1)));
    EXPECT_FALSE(a.ptIn(IntPoint(3, 1)));
    EXPECT_FALSE(a.ptIn(IntPoint(1, 3)));

    IntPoint p(1, 2), q(3, 4);
    p.swap(q);
    EXPECT_TRUE(p.equals(IntPoint(3, 4)));
    EXPECT_TRUE(q.equals(IntPoint(1, 2)));
}

TEST(Rect, SpansOfExtremeEdgesDoNotOverflow) {
    struct Case {
        Rect rect;
        int64_t width, height;
        bool empty;
    };
    // The spans need more than 32 bits: 2147483647 - (-2147483648) is 4294967295. In 32 bits that
    // would wrap to -1 and make a huge rectangle look empty.
    const Case cases[] = {
        {Rect(2147483647, 0, 1, 1), -2147483646, 1, true},
        {Rect(-2147483648.0, 0, 2147483647, 1), 4294967295, 1, false},
        {Rect(0, 2147483647, 1, -2147483648.0), 1, -4294967295, true},
        {Rect(0, -2147483648.0, 1, 2147483647), 1, 4294967295, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.getWidth(), c.width);
        EXPECT_EQ(c.rect.getHeight(), c.height);
        EXPECT_EQ(c.rect.isEmpty(), c.empty) << c.width << " x " << c.height;
    }
    EXPECT_EQ(Rect(-2147483648.0, 0, 2147483647, 1).getRectangle().width, 4294967295.0);
}

TEST(Rect, ReadsFourLittleEndianSignedEdgesFromBytes) {
    const rt::codec::Bytes bytes = {0xAA,                     // the reader starts past this
                                    0x01, 0x00, 0x00, 0x00,   // left 1
                                    0xFE, 0xFF, 0xFF, 0xFF,   // top -2
                                    0x00, 0x01, 0x00, 0x00,   // right 256
                                    0xFF, 0xFF, 0xFF, 0x7F,   // bottom 2147483647
                                    0x55};
    Rect r;
    std::size_t position = 1;
    r.readFromByteArray(bytes, position);
    EXPECT_TRUE(r.isEqual(Rect(1, -2, 256, 2147483647)));
    // Four edges of four bytes each move the position from 1 to 17.
    EXPECT_EQ(position, 17u);

    Rect kept(5, 6, 7, 8);
    // One byte is left, too few for an edge; the failed read must leave the old edges alone.
    EXPECT_THROW(kept.readFromByteArray(bytes, position), std::runtime_error);
    EXPECT_TRUE(kept.isEqual(Rect(5, 6, 7, 8)));
}
