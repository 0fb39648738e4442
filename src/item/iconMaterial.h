#pragma once
#include <vector>

#include "general/Rect.h"
#include "item/iconMaterialLayer.h"
#include "rt/draw/BitmapData.h"

class ItemStream;
class RGBQuads;
class iconDIBList;

// A material: a stack of layers, bottom first, merged into one after loading.
class iconMaterial {
public:
    // The bytes of layer pictures one material may hold while its layers are read, before they
    // are merged: a record cannot make the reader allocate more than this for one material.
    static constexpr size_t MAX_LAYER_BYTES = size_t(256) << 20;
    static constexpr size_t LAYER_RECORD_BYTES = 9;   // the smallest layer record

    // An int32 layer count and that many layer records. Throws "End of data" for a count the
    // bytes left cannot hold and "too many layers" past MAX_LAYER_BYTES.
    void loadFromBytes(ItemStream& bytes, const iconDIBList& bank, int version, bool skipbmp);
    void loadFromBitmapData(const rt::draw::BitmapData& bitmap, RGBQuads& palette);
    void assign(const iconMaterial& source) { *this = source; }
    iconMaterial clone() const { return *this; }
    iconMaterial cloneIn(const Rect& rect) const;
    // Flattens the visible layers, bottom first and leaving out index 255, onto one layer of the
    // canvas size.
    void mergeLayers(int32_t width, int32_t height);
    rt::draw::BitmapData buildBitmap(const RGBQuads& palette) const;
    rt::draw::BitmapData buildBitmapRect(const RGBQuads& palette, const Rect& rect) const;
    bool isPixelEmpty() const;
    Rect getFitRect(const RGBQuads& palette) const;
    bool equals(const iconMaterial& other) const;
    void trimIn(const Rect& rect);
    void stretch(double zoom);
    void listUsedColors(std::vector<int>& list) const;
    int numUsedColors() const;

    std::vector<iconMaterialLayer> items;
    Rect trimRect;
    bool forObjAnime = false;
};
