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
// go when a new one is made. Art that comes out at its own size is its own picture.
class PressedPictures {
public:
    using Parts = std::vector<std::shared_ptr<rt::gpu::Image>>;
    using Textures = std::vector<std::shared_ptr<rt::gpu::Texture>>;

    // `source` drawn at lround(its size x scale) pixels, at least one, with `parts` drawn over
    // it; the parts stand in a space where the source's top-left is at `origin`. `variant` tells
    // apart pictures of one source with different parts.
    static std::shared_ptr<rt::gpu::Texture> picture(const std::shared_ptr<rt::gpu::Texture>& source, double scale,
                                                     int variant = 0, const Parts& parts = {},
                                                     rt::gpu::Point origin = {});
    // Each source pressed as by picture, all side by side in one picture and handed out as its
    // regions (null for null): pictures that take turns on screen, such as a counter's digits,
    // then change without the renderer making a texture.
    static Textures sheet(const Textures& sources, double scale);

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
    struct SheetKey {
        std::vector<const rt::gpu::Texture*> sources;
        double scale;
        auto operator<=>(const SheetKey&) const = default;
    };
    struct Sheet {
        Textures sources;   // held as Entry::source is
        Textures regions;
    };
    static void forgetUnshown();

    static inline std::map<Key, Entry> _pictures;
    static inline std::map<SheetKey, Sheet> _sheets;
};
