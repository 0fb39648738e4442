#pragma once
#include <memory>
#include "rt/draw/BitmapData.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt::draw::detail {

// The one place where straight-alpha bitmaps meet cairo's premultiplied ARGB32 surfaces.
class CairoImage {
public:
    using SurfacePtr = std::shared_ptr<cairo_surface_t>;

    static SurfacePtr createSurface(int width, int height);   // cleared to transparent
    static SurfacePtr fromBitmap(const BitmapData& bitmap);
    // Writes the surface's pixels back into a bitmap of the same size; an opaque bitmap keeps alpha 0xFF.
    static void toBitmap(cairo_surface_t* surface, BitmapData& bitmap);

    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premultiplied);
};

}
