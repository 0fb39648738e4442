#pragma once
#include <SDL.h>

namespace rt::gpu {
class Texture;
}

namespace rt::gpu::detail {

// The SDL side of the root textures: each root's SDL texture, made from its bitmap when a
// renderer first draws it and made again after it was let go.
class DeviceTextures {
public:
    // The SDL texture to draw with (the root's, for a region); null without a renderer.
    static SDL_Texture* of(const Texture& texture, SDL_Renderer* renderer);
    // Frees the SDL texture of a root, if it has one; nothing for a region.
    static void release(const Texture& texture);
    // Frees every SDL texture; each is made again from its bitmap when next drawn. Used when the
    // renderer goes away and after a lost context.
    static void releaseAll();
};

}
