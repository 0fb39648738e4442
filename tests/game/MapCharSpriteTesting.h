#pragma once
#include <memory>
#include <string>

#include "game/MapCharSprite.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

// A small glyph font of the counters' map: one row of 10 x 12 cells, cell c filled with colour
// 0xFF000000 + c + 1, laid out left to right both as a picture and as an atlas.
namespace glyphs {

inline const std::string MAP = "0123456789:/-";
constexpr int WIDTH = 10;
constexpr int HEIGHT = 12;
constexpr int COUNT = 13;

inline uint32_t colour(int column) { return 0xFF000000u + uint32_t(column) + 1; }

inline std::shared_ptr<rt::draw::BitmapData> picture() {
    auto bitmap = std::make_shared<rt::draw::BitmapData>(WIDTH * COUNT, HEIGHT, true);
    for (int c = 0; c < COUNT; ++c) bitmap->fillRect({double(c * WIDTH), 0, WIDTH, HEIGHT}, colour(c));
    return bitmap;
}

// The atlas holds every glyph but those named in `missing`.
inline std::shared_ptr<rt::gpu::TextureAtlas> atlas(const std::string& prefix = "numchar", int missing = -1) {
    std::string xml = "<TextureAtlas>";
    for (int c = 0; c < COUNT; ++c)
        if (c != missing)
            xml += "<SubTexture name=\"" + prefix + "0_" + std::to_string(c) + "\" x=\"" + std::to_string(c * WIDTH) +
                   "\" y=\"0\" width=\"" + std::to_string(WIDTH) + "\" height=\"" + std::to_string(HEIGHT) + "\"/>";
    xml += "</TextureAtlas>";
    return std::make_shared<rt::gpu::TextureAtlas>(rt::gpu::Texture::fromBitmapData(*picture()), xml);
}

// The texture a glyph sprite shows, or null when it shows nothing.
inline std::shared_ptr<rt::gpu::Texture> shown(const rt::gpu::DisplayObjectContainer& sprite) {
    if (sprite.numChildren() == 0) return nullptr;
    auto image = std::dynamic_pointer_cast<rt::gpu::Image>(sprite.getChildAt(0));
    return image ? image->texture() : nullptr;
}

// The colour at the centre of what a glyph sprite shows; 0 when it shows nothing.
inline uint32_t shownColour(const rt::gpu::DisplayObjectContainer& sprite) {
    auto texture = shown(sprite);
    if (!texture) return 0;
    const auto& region = texture->region();
    return texture->bitmapData().getPixel32(int(region.x + region.width / 2), int(region.y + region.height / 2));
}

}
