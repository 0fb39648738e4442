/*
 * Keeps one SDL texture per root in a map shared by the whole process, so regions of one atlas
 * draw from the same texture. The map is keyed by the root's address, so an entry has to be
 * released before its root is destroyed.
 */
#include "rt/gpu/detail/DeviceTextures.h"
#include <unordered_map>
#include "rt/gpu/Texture.h"

namespace rt::gpu::detail {

namespace {

struct DeviceTexture {
    SDL_Texture* texture = nullptr;
    SDL_Renderer* renderer = nullptr;   // the one that made it
};

// Roots holding an SDL texture, so all of them can let go when the renderer does.
std::unordered_map<const Texture*, DeviceTexture>& live() {
    static std::unordered_map<const Texture*, DeviceTexture> textures;
    return textures;
}

}

SDL_Texture* DeviceTextures::of(const Texture& texture, SDL_Renderer* renderer) {
    const Texture& root = texture.root();
    if (!renderer) return nullptr;
    auto it = live().find(&root);
    if (it != live().end() && it->second.renderer == renderer) return it->second.texture;
    // Lets go of a texture made by another renderer. If creation then fails, no entry is left and
    // the next draw tries again.
    release(root);
    const auto& bitmap = root.bitmapData();
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width(), bitmap.height());
    if (!made) return nullptr;
    // The pitch is in bytes, four to an ARGB pixel.
    SDL_UpdateTexture(made, nullptr, bitmap.pixels(), bitmap.width() * 4);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    live()[&root] = {made, renderer};
    return made;
}

void DeviceTextures::release(const Texture& texture) {
    auto it = live().find(&texture);
    if (it == live().end()) return;
    SDL_DestroyTexture(it->second.texture);
    live().erase(it);
}

void DeviceTextures::releaseAll() {
    for (const auto& [root, device] : live()) SDL_DestroyTexture(device.texture);
    live().clear();
}

}
