#pragma once
#include <optional>
#include <string>

#include "general/Rect.h"
#include "item/DIB.h"
#include "rt/draw/BitmapData.h"

class ItemStream;
class RGBQuads;
class iconDIBList;

// One named layer of a material: a visibility flag and a picture of canvas size.
class iconMaterialLayer {
public:
    void assign(const iconMaterialLayer& source) { *this = source; }
    iconMaterialLayer clone() const { return *this; }
    iconMaterialLayer cloneIn(const Rect& rect) const;
    void setSize(int32_t w, int32_t h) {
        placement.reset();
        dib.setSize(w, h);
    }
    int32_t width() const { return dib.width; }
    int32_t height() const { return dib.height; }

    // One layer record: name, visible byte, bank index and, for an index of 0 or more, the bank
    // picture's place on the canvas. A negative index gives a hidden 0 by 0 layer.
    void loadFromBytes(ItemStream& bytes, const iconDIBList& bank, int version, bool skipbmp);
    void loadFromBitmapData(const rt::draw::BitmapData& bitmap, RGBQuads& palette);
    rt::draw::BitmapData buildBitmap(const RGBQuads& palette) const;
    // The pixels of the part of the rectangle inside the layer, in a bitmap of that part's size.
    rt::draw::BitmapData buildBitmapRect(const RGBQuads& palette, const Rect& rect) const;
    bool isPixelEmpty() const { return !dib.hasPixel(0, 254); }
    Rect getFitRect(const RGBQuads& palette) const { return dib.getFitRect(palette); }
    bool equals(const iconMaterialLayer& other) const;
    void trimIn(const Rect& rect) {
        placement.reset();
        dib.trimIn(rect);
    }
    void stretch(double zoom);

    std::string name;
    bool visible = true;
    DIB dib;
    // Where a layer read from a record has its bank picture; the rest of it is index 255. Only
    // the read layer knows it, and any change of the picture forgets it.
    std::optional<Rect> placement;
};
