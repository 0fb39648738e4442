#pragma once
// What a screenshot of a widget or dialog must show for it to be seen whole: its box on the
// screen, painted over the stage's colour, and distinct looks for distinct states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/DisplayObject.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/Stage.h"

namespace looktest {

// The colour the look tests' stages are cleared to.
constexpr uint32_t TABLE = 0x2E6B50;

inline bool near(uint32_t a, uint32_t b, int tolerance = 24) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The object's box on the stage, in stage pixels.
inline rt::gpu::Rectangle box(rt::gpu::DisplayObject& object) { return object.bounds(object.stage().get()); }

// Share of the box's pixels that differ from the stage's colour.
inline double paintedShare(const rt::draw::BitmapData& shot, const rt::gpu::Rectangle& r, uint32_t background = TABLE) {
    int painted = 0, all = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x, ++all) painted += !near(shot.getPixel32(x, y), background);
    return all ? double(painted) / all : 0;
}

// Pixels that differ between two boxes of the same size, the second moved by (dx, dy).
inline int differingPixels(const rt::draw::BitmapData& shot, const rt::gpu::Rectangle& r, int dx, int dy) {
    int differ = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) differ += !near(shot.getPixel32(x, y), shot.getPixel32(x + dx, y + dy), 8);
    return differ;
}

inline bool dark(uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 0x60; }

// Dark pixels (an outline) down column x, from row top to row bottom.
inline int darkInColumn(const rt::draw::BitmapData& shot, int x, int top, int bottom) {
    int found = 0;
    for (int y = top; y < bottom; ++y) found += dark(shot.getPixel32(x, y)) && !near(shot.getPixel32(x, y), TABLE);
    return found;
}

// The window's outline shows down both of its sides, in the middle of its height.
inline void expectBothSideBorders(const rt::draw::BitmapData& shot, rt::gpu::DisplayObject& window) {
    const auto r = box(window);
    const int top = int(r.y + r.height * 0.3), bottom = int(r.y + r.height * 0.7);
    // The outline's two pixels may straddle the box's last column.
    const int left = int(r.x), right = int(r.x + r.width) - 1;
    EXPECT_GT(darkInColumn(shot, left, top, bottom) + darkInColumn(shot, left + 1, top, bottom), 0) << "left border";
    EXPECT_GT(darkInColumn(shot, right, top, bottom) + darkInColumn(shot, right - 1, top, bottom), 0) << "right border";
}

// Dark pixels (text) in the middle band of the box's rows, inside its outline and other than the
// stage's colour: their left- and rightmost columns.
struct InkSpan {
    int left = -1;
    int right = -1;
    bool found() const { return right >= 0; }
};
inline InkSpan darkInk(const rt::draw::BitmapData& shot, const rt::gpu::Rectangle& r) {
    InkSpan span;
    for (int y = int(r.y + r.height * 0.2); y < int(r.y + r.height * 0.8); ++y)
        for (int x = int(r.x) + 1; x < int(r.x + r.width) - 1; ++x) {
            const uint32_t p = shot.getPixel32(x, y);
            if (!dark(p) || near(p, TABLE)) continue;
            if (span.left < 0 || x < span.left) span.left = x;
            span.right = std::max(span.right, x);
        }
    return span;
}

// A caption in dark ink shows whole: some ink, none of it reaching the box's outline.
inline void expectCaptionInside(const rt::draw::BitmapData& shot, rt::gpu::DisplayObject& object, int margin = 2) {
    const auto r = box(object);
    const InkSpan ink = darkInk(shot, r);
    ASSERT_TRUE(ink.found()) << "no caption";
    EXPECT_GE(ink.left, int(r.x) + margin) << "caption cut at the left";
    EXPECT_LE(ink.right, int(r.x + r.width) - 1 - margin) << "caption cut at the right";
}

// The object lies wholly on the screen, and at least `share` of its box is painted.
inline void expectOnScreenAndPainted(const rt::draw::BitmapData& shot, rt::gpu::DisplayObject& object, double share = 0.3) {
    const auto r = box(object);
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, shot.width());
    EXPECT_LE(r.y + r.height, shot.height());
    EXPECT_GE(paintedShare(shot, r), share) << "box " << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

}
