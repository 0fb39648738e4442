/*
 * Turns a layer record or a bitmap into a canvas of palette indexes, and such a canvas back into a
 * bitmap. A read layer takes its picture from the bank and notes in placement which part of the
 * canvas it covers, so that merging can copy just that part. Whatever changes or replaces the
 * canvas has to reset placement, and merging then takes the whole canvas.
 */
#include "item/iconMaterialLayer.h"

#include <algorithm>
#include <array>

#include "item/ItemStream.h"
#include "item/RGBQuads.h"
#include "item/iconDIBList.h"

iconMaterialLayer iconMaterialLayer::cloneIn(const Rect& rect) const {
    iconMaterialLayer layer;
    layer.name = name;
    layer.visible = visible;
    layer.dib = dib;
    layer.dib.trimIn(rect);
    // The place on the old canvas would no longer fit the trimmed one.
    layer.placement.reset();
    return layer;
}

void iconMaterialLayer::loadFromBytes(ItemStream& bytes, const iconDIBList& bank, int, bool skipbmp) {
    name = bytes.readString();
    visible = bytes.readBool();
    const int32_t index = bytes.readInt32();
    placement.reset();
    // A record without a picture ends here, with no position stored, so reading x and y would eat
    // into the next record.
    if (index < 0) {
        dib.clear();
        visible = false;
        return;
    }
    const int32_t x = bytes.readInt32();
    const int32_t y = bytes.readInt32();
    // The position has been read by now, so the stream stands at the next record although no
    // pixels are kept.
    if (skipbmp) {
        dib.setSizeWithoutPixels(bank.width, bank.height);
        return;
    }
    // Merging leaves out 255, so the canvas around the picture covers nothing below it.
    dib.setSizeFilled(bank.width, bank.height, 255);
    if (bank.retrieveDIB(dib, index, x, y)) {
        // Clipped to the canvas in 64 bits: the place comes from item data and may lie anywhere.
        const DIB& picture = bank.items[size_t(index)];
        auto clampX = [&](int64_t v) { return double(std::clamp<int64_t>(v, 0, dib.width)); };
        auto clampY = [&](int64_t v) { return double(std::clamp<int64_t>(v, 0, dib.height)); };
        // On a canvas 32 wide, a picture 16 wide at x = -8 gives left 0 and right 8.
        placement = Rect(clampX(x), clampY(y), clampX(int64_t(x) + picture.width), clampY(int64_t(y) + picture.height));
    } else {
        // The index lies past the end of the bank: nothing was painted and the canvas stays all
        // 255.
        placement = Rect();
    }
}

void iconMaterialLayer::loadFromBitmapData(const rt::draw::BitmapData& bitmap, RGBQuads& palette) {
    visible = true;
    placement.reset();
    dib.loadFromBitmapData(bitmap, palette);
}

rt::draw::BitmapData iconMaterialLayer::buildBitmap(const RGBQuads& palette) const {
    return buildBitmapRect(palette, dib.clientRect());
}

rt::draw::BitmapData iconMaterialLayer::buildBitmapRect(const RGBQuads& palette, const Rect& rect) const {
    Rect part;
    // A layer read with skipbmp has a size but no pixels, so the size alone does not show that
    // rows can be read.
    if (!dib.clientRect().intersect(part, rect) || part.isEmpty() || !dib.hasPixels()) return rt::draw::BitmapData();
    std::array<uint32_t, 256> argb;
    // Each of the 256 colours is looked up once, not again for every pixel.
    for (int i = 0; i < 256; ++i) argb[size_t(i)] = palette.getRGB(i)->getPixel();
    rt::draw::BitmapData bitmap(part.getWidth(), part.getHeight(), true);
    uint32_t* out = bitmap.pixels();
    for (int32_t y = part.top; y < part.bottom; ++y) {
        const uint8_t* row = dib.pixels.data() + size_t(y) * size_t(dib.width);
        for (int32_t x = part.left; x < part.right; ++x) *out++ = argb[row[x]];
    }
    return bitmap;
}

bool iconMaterialLayer::equals(const iconMaterialLayer& other) const {
    // Placement is not compared: it tells where the picture lies, not what the canvas holds.
    return name == other.name && visible == other.visible && dib.equals(other.dib);
}

void iconMaterialLayer::stretch(double zoom) {
    const double w = dib.width * zoom, h = dib.height * zoom;
    // The sides are cut to whole numbers below, so anything under MAX_SIDE + 1 still fits. A size
    // out of range leaves the layer as it was.
    if (!(w >= 0 && h >= 0 && w < DIB::MAX_SIDE + 1 && h < DIB::MAX_SIDE + 1)) return;   // NaN too
    DIB scaled;
    scaled.setSize(int32_t(w), int32_t(h));
    scaled.stretchBlt(0, 0, scaled.width, scaled.height, dib, 0, 0, dib.width, dib.height, -1);
    dib = std::move(scaled);
    placement.reset();
}
