#pragma once
#include <compare>
#include <map>
#include <memory>
#include <vector>

#include "rt/gpu/Point.h"

namespace rt::gpu {
class Image;
class Texture;
}

// Art pressed into pictures of the size it is drawn at, so that drawing it copies pixels instead
// of stretching them (slow in the software renderer, and blurrier). A picture is made once per
// art, variant and size and shared by everything that shows it; pictures nothing shows any more
// go when a new one is made.
class PressedPictures {
public:
    using Parts = std::vector<std::shared_ptr<rt::gpu::Image>>;

    // `source` drawn at lround(its size x scale) pixels, at least one, with `parts` drawn over
    // it; the parts stand in a space where the source's top-left is at `origin`. `variant` tells
    // apart pictures of one source with different parts. Art of that size already is its own picture.
    static std::shared_ptr<rt::gpu::Texture> picture(const std::shared_ptr<rt::gpu::Texture>& source, double scale,
                                                     int variant = 0, const Parts& parts = {},
                                                     rt::gpu::Point origin = {});

private:
    struct Key {
        const rt::gpu::Texture* source;
        int variant, width, height;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        std::shared_ptr<rt::gpu::Texture> source;   // held so that its address names no other texture
        std::shared_ptr<rt::gpu::Texture> picture;
    };
    static inline std::map<Key, Entry> _pictures;
};
