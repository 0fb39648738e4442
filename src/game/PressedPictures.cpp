#include "game/PressedPictures.h"

#include <algorithm>
#include <cmath>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Matrix.h"
#include "rt/gpu/Texture.h"

namespace {

// Draws the pixels of `texture` into `picture` through `m` (the texture's own space to the picture's).
void drawTexture(rt::draw::BitmapData& picture, const rt::gpu::Texture& texture, const rt::gpu::Matrix& m) {
    rt::draw::BitmapData pixels(int(texture.width()), int(texture.height()));
    const rt::gpu::Rectangle& r = texture.region();
    pixels.copyPixels(texture.bitmapData(), {r.x, r.y, r.width, r.height}, 0, 0);
    picture.draw(pixels, rt::draw::Matrix{m.a, m.b, m.c, m.d, m.tx, m.ty}, true);
}

int pressedLength(double length, double scale) { return std::max(1, int(std::lround(length * scale))); }

}

std::shared_ptr<rt::gpu::Texture> PressedPictures::picture(const std::shared_ptr<rt::gpu::Texture>& source, double scale,
                                                           int variant, const Parts& parts, rt::gpu::Point origin) {
    const int width = pressedLength(source->width(), scale);
    const int height = pressedLength(source->height(), scale);
    if (parts.empty() && width == source->width() && height == source->height()) return source;
    const Key key{source.get(), variant, width, height};
    if (const auto found = _pictures.find(key); found != _pictures.end()) return found->second.picture;
    std::erase_if(_pictures, [](const auto& entry) { return entry.second.picture.use_count() == 1; });
    rt::draw::BitmapData picture(width, height, true, 0);
    // From the parts' space to the picture's pixels.
    const double kx = width / source->width(), ky = height / source->height();
    const rt::gpu::Matrix toPicture{kx, 0, 0, ky, -origin.x * kx, -origin.y * ky};
    drawTexture(picture, *source, rt::gpu::Matrix{1, 0, 0, 1, origin.x, origin.y}.then(toPicture));
    for (const auto& part : parts) drawTexture(picture, *part->texture(), part->transformationMatrix().then(toPicture));
    auto texture = rt::gpu::Texture::fromBitmapData(std::move(picture));
    _pictures[key] = {source, texture};
    return texture;
}
