#pragma once
// What a frame left on the screen beside a whole new drawing of the scene as it stands: the box
// of the pixels that differ, empty when the frame showed the scene exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rt/gpu/Scene.h"
#include "support/Harness.h"

namespace testsupport {

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive; right < left: no pixel differs
    bool empty() const { return right < left; }
    int area() const { return empty() ? 0 : (right - left + 1) * (bottom - top + 1); }
};

// Where two screenshots of one size differ.
inline Box difference(const rt::draw::BitmapData& a, const rt::draw::BitmapData& b) {
    Box box{a.width(), a.height(), -1, -1};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.getPixel32(x, y) == b.getPixel32(x, y)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

inline Box staleArea(const Harness& harness) {
    const auto shown = harness.screenshot();
    rt::gpu::Scene::current()->renderWhole();
    return difference(shown, harness.screenshot());
}

inline void expectNothingStale(const Harness& harness, const std::string& when) {
    const Box box = staleArea(harness);
    EXPECT_TRUE(box.empty()) << when << ": left " << box.left << " top " << box.top << " right " << box.right
                             << " bottom " << box.bottom;
}

}
