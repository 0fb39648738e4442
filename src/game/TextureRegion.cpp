#include "game/TextureRegion.h"

rt::draw::BitmapData TextureRegion::wrapBorder(const rt::draw::BitmapData& source) {
    const int w = source.width(), h = source.height();
    rt::draw::BitmapData bordered(w + 2, h + 2, true, 0x00000000);
    bordered.copyPixels(source, source.rect(), 1, 1);
    bordered.copyPixels(source, {double(w - 1), 0, 1, double(h)}, 0, 1);
    bordered.copyPixels(source, {0, 0, 1, double(h)}, w + 1, 1);
    // The rows go last and across the full width, so the corners repeat the opposite corners.
    bordered.copyPixels(bordered, {0, double(h), double(w + 2), 1}, 0, 0);
    bordered.copyPixels(bordered, {0, 1, double(w + 2), 1}, 0, h + 1);
    return bordered;
}
