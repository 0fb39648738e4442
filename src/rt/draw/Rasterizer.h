#pragma once
#include "rt/draw/BitmapData.h"

namespace rt::draw {

class DisplayObject;

// Draw-to-bitmap of native display objects, the step by which painted widgets become textures.
class Rasterizer {
public:
    struct Result {
        BitmapData bitmap;
        int offsetX = 0;   // where the bitmap's top-left pixel lies in the object's own coordinates
        int offsetY = 0;
    };

    // floor(width) × floor(height), the object's own origin at the top-left pixel, unscaled,
    // wherever the object sits on its parent. A size below one pixel gives an empty bitmap.
    static BitmapData rasterize(const DisplayObject& object);
    // The whole content, which may begin left of or above the origin, glow included.
    static Result rasterizeBounds(const DisplayObject& object);
};

}
