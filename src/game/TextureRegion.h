#pragma once
#include <memory>
#include <string>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Rectangle.h"

// One packed region of the texture-region registry: its pixels, the rectangle reserved for it
// in the atlas (a one-pixel gutter included) and its name.
class TextureRegion {
public:
    // The caller's bitmap for a plain region; the bordered copy for an enlarged one.
    std::shared_ptr<rt::draw::BitmapData> bitmapData;
    rt::gpu::Rectangle rect;
    std::string name;
    // Carries a one-pixel border that repeats the opposite edge, so the region tiles seamlessly.
    bool enlarged = false;

    // source with that border: w + 2 by h + 2, the source at (1, 1).
    static rt::draw::BitmapData wrapBorder(const rt::draw::BitmapData& source);
};
