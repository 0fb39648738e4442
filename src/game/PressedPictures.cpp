/*
 * Scales textures into new bitmaps of whole-pixel size and keeps them in two static stores, one
 * for single pictures and one for sheets. Both entry points work alike: return the sources if
 * nothing would change, look in the store, drop entries nobody uses, then paint and store. The
 * stores share ownership with the callers, and the reference counts tell which entries are still
 * in use.
 */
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
    // The texture may be a region of a larger sheet. Its own pixels are copied out first, so that
    // the matrix can start from (0, 0) and the scaling cannot pick up neighbours.
    rt::draw::BitmapData pixels(int(texture.width()), int(texture.height()));
    const rt::gpu::Rectangle& r = texture.region();
    pixels.copyPixels(texture.bitmapData(), {r.x, r.y, r.width, r.height}, 0, 0);
    picture.draw(pixels, rt::draw::Matrix{m.a, m.b, m.c, m.d, m.tx, m.ty}, true);
}

// Rounds halves up: 33 x 0.5 = 16.5 gives 17. A length that rounds to 0 becomes 1, so no bitmap
// has an empty side.
int pressedLength(double length, double scale) { return std::max(1, int(std::lround(length * scale))); }

// Compares after rounding, so a scale close to 1 may change nothing: 10 pixels at 1.04 give 10.4,
// which is 10 again.
bool keepsItsSize(const rt::gpu::Texture& source, double scale) {
    return pressedLength(source.width(), scale) == source.width() && pressedLength(source.height(), scale) == source.height();
}

// The source scaled to its pressed size with its top-left at (x, 0).
rt::gpu::Matrix pressing(const rt::gpu::Texture& source, double scale, double x) {
    // Uses the ratio of the rounded size rather than the scale itself, so the art fills its bitmap
    // exactly: 33 pixels at 0.5 are drawn at 17/33, about 0.515, and reach all 17 pixels.
    return {pressedLength(source.width(), scale) / source.width(), 0, 0,
            pressedLength(source.height(), scale) / source.height(), x, 0};
}

}

std::shared_ptr<rt::gpu::Texture> PressedPictures::picture(const std::shared_ptr<rt::gpu::Texture>& source, double scale,
                                                           int variant, const Parts& parts, rt::gpu::Point origin) {
    if (parts.empty() && keepsItsSize(*source, scale)) return source;
    const int width = pressedLength(source->width(), scale);
    const int height = pressedLength(source->height(), scale);
    // The parts and the origin are not in the key. Calling with other parts under the same variant
    // returns the stored picture, so each set of parts needs its own variant.
    const Key key{source.get(), variant, width, height};
    if (const auto found = _pictures.find(key); found != _pictures.end()) return found->second.picture;
    // Runs only when a new picture is needed, and before it is stored, so a hit in the store costs
    // just the lookup.
    forgetUnshown();
    rt::draw::BitmapData picture(width, height, true, 0);
    const rt::gpu::Matrix toPicture = pressing(*source, scale, 0);
    drawTexture(picture, *source, toPicture);
    // From the parts' space to the picture's pixels.
    const rt::gpu::Matrix partsToPicture = rt::gpu::Matrix{1, 0, 0, 1, -origin.x, -origin.y}.then(toPicture);
    // The parts go on after the source, in list order, later ones on top. With origin (10, 20) and
    // a ratio of 0.5, a part at (30, 20) first moves to (20, 0) and then lands at (10, 0).
    for (const auto& part : parts) drawTexture(picture, *part->texture(), part->transformationMatrix().then(partsToPicture));
    auto texture = rt::gpu::Texture::fromBitmapData(std::move(picture));
    _pictures[key] = {source, texture};
    return texture;
}

PressedPictures::Textures PressedPictures::sheet(const Textures& sources, double scale) {
    // One source that changes size is enough to build the sheet, and the others are then copied
    // into it too, so that all regions share one texture.
    if (std::ranges::all_of(sources, [&](const auto& source) { return !source || keepsItsSize(*source, scale); }))
        return sources;
    // Nulls stay in the key, so the same art in other positions is another sheet.
    SheetKey key{{}, scale};
    for (const auto& source : sources) key.sources.push_back(source.get());
    if (const auto found = _sheets.find(key); found != _sheets.end()) return found->second.regions;
    forgetUnshown();
    // A pixel of air between neighbours keeps a stretched region from bleeding into the next.
    constexpr int GAP = 1;
    // Pressed widths 10 and 12 need 11 + 13 = 24 pixels; the height is that of the tallest.
    int width = 0, height = 1;
    for (const auto& source : sources) {
        if (!source) continue;
        width += pressedLength(source->width(), scale) + GAP;
        height = std::max(height, pressedLength(source->height(), scale));
    }
    rt::draw::BitmapData picture(std::max(width, 1), height, true, 0);
    std::vector<rt::gpu::Rectangle> places;
    for (double x = 0; const auto& source : sources) {
        if (!source) continue;
        drawTexture(picture, *source, pressing(*source, scale, x));
        places.push_back({x, 0, double(pressedLength(source->width(), scale)), double(pressedLength(source->height(), scale))});
        x += places.back().width + GAP;
    }
    const auto root = rt::gpu::Texture::fromBitmapData(std::move(picture));
    Textures regions;
    // The places were recorded for non-null sources only, so the iterator moves on only for those.
    // Sources A, null, B use two places and give three regions, each at its source's index.
    for (auto place = places.begin(); const auto& source : sources)
        regions.push_back(source ? rt::gpu::Texture::fromTexture(root, *place++) : nullptr);
    _sheets[key] = {sources, regions};
    return regions;
}

// Only the store holds them: no one shows them.
void PressedPictures::forgetUnshown() {
    // A count of 1 is the store's own reference. A sheet goes only when none of its regions is
    // held elsewhere, so one digit on screen keeps all of them; a null region counts 0, hence the
    // <= below.
    std::erase_if(_pictures, [](const auto& entry) { return entry.second.picture.use_count() == 1; });
    std::erase_if(_sheets, [](const auto& entry) {
        return std::ranges::all_of(entry.second.regions, [](const auto& region) { return region.use_count() <= 1; });
    });
}
