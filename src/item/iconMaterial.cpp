/*
 * Reads a material's layers, flattens them and hands out bitmaps, measures and colours of the
 * result. The usual path is loadFromBytes, which gives each layer a canvas of the bank's size,
 * then mergeLayers, which leaves a single layer. The bitmap builders look only at the first layer,
 * so they show the whole material only after merging.
 */
#include "item/iconMaterial.h"

#include <algorithm>
#include <stdexcept>

#include "item/ItemStream.h"
#include "item/iconDIBList.h"

void iconMaterial::loadFromBytes(ItemStream& bytes, const iconDIBList& bank, int version, bool skipbmp) {
    items.clear();
    const int32_t count = bytes.readInt32();
    bytes.needRecords(count, LAYER_RECORD_BYTES);
    // Negative sides count as 0; cast to size_t directly they would become huge.
    const size_t canvas = size_t(std::max(bank.width, 0)) * size_t(std::max(bank.height, 0));
    // Dividing the limit avoids a product that could overflow. A 1024 by 1024 canvas takes 1 MiB a
    // layer, so 256 layers pass and 257 throw. With skipbmp the layers hold no pixels, so the
    // limit does not apply.
    if (!skipbmp && count > 0 && canvas > 0 && size_t(count) > MAX_LAYER_BYTES / canvas)
        throw std::runtime_error("too many layers");
    for (int32_t i = 0; i < count; ++i) items.emplace_back().loadFromBytes(bytes, bank, version, skipbmp);
}

void iconMaterial::loadFromBitmapData(const rt::draw::BitmapData& bitmap, RGBQuads& palette) {
    items.clear();
    items.emplace_back().loadFromBitmapData(bitmap, palette);
}

iconMaterial iconMaterial::cloneIn(const Rect& rect) const {
    iconMaterial material;
    for (const iconMaterialLayer& layer : items) material.items.push_back(layer.cloneIn(rect));
    material.forObjAnime = forObjAnime;
    return material;
}

void iconMaterial::mergeLayers(int32_t width, int32_t height) {
    iconMaterialLayer merged;
    // Index 255 stands for no pixel here: where no visible layer paints, the merged layer keeps
    // it.
    merged.dib.setSizeFilled(width, height, 255);
    for (const iconMaterialLayer& layer : items) {
        if (!layer.visible) continue;
        // Outside its placement a read layer holds only 255, which merging leaves out anyway.
        const Rect part = layer.placement.value_or(layer.dib.clientRect());
        // Source and target use the same place, since layers share the canvas origin. Pixels of
        // 255 are left out, so what lower layers painted there stays.
        merged.dib.bitblt(part.left, part.top, part.getWidth(), part.getHeight(), layer.dib, part.left, part.top, 255);
    }
    // Only now can the old layers go, as the loop above reads from them.
    items.clear();
    items.push_back(std::move(merged));
}

rt::draw::BitmapData iconMaterial::buildBitmap(const RGBQuads& palette) const {
    return items.empty() ? rt::draw::BitmapData() : items.front().buildBitmap(palette);
}

rt::draw::BitmapData iconMaterial::buildBitmapRect(const RGBQuads& palette, const Rect& rect) const {
    return items.empty() ? rt::draw::BitmapData() : items.front().buildBitmapRect(palette, rect);
}

bool iconMaterial::isPixelEmpty() const {
    // A material without layers, or with hidden ones only, counts as empty.
    return std::none_of(items.begin(), items.end(),
                        [](const iconMaterialLayer& l) { return l.visible && !l.isPixelEmpty(); });
}

Rect iconMaterial::getFitRect(const RGBQuads& palette) const {
    Rect fit;
    for (const iconMaterialLayer& layer : items) fit.union_(layer.getFitRect(palette));
    return fit;
}

bool iconMaterial::equals(const iconMaterial& other) const {
    // The size must be compared first: this form of std::equal takes no end for the other list and
    // would run past a shorter one.
    return items.size() == other.items.size() &&
           std::equal(items.begin(), items.end(), other.items.begin(),
                      [](const iconMaterialLayer& a, const iconMaterialLayer& b) { return a.equals(b); }) &&
           trimRect.isEqual(other.trimRect) && forObjAnime == other.forObjAnime;
}

void iconMaterial::trimIn(const Rect& rect) {
    for (iconMaterialLayer& layer : items) layer.trimIn(rect);
}

void iconMaterial::stretch(double zoom) {
    for (iconMaterialLayer& layer : items) layer.stretch(zoom);
}

void iconMaterial::listUsedColors(std::vector<int>& list) const {
    for (const iconMaterialLayer& layer : items) layer.dib.listUsedColors(list);
}

int iconMaterial::numUsedColors() const {
    std::vector<int> list;
    listUsedColors(list);
    return int(list.size());
}
