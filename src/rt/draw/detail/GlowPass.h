#pragma once
#include "rt/draw/GlowFilter.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt::draw::detail {

// Carries a glow out on pixels: the blur's reach past the object and the glow laid under it.
class GlowPass {
public:
    // How far the glow can reach beyond the object's own pixels, per side.
    static double extentX(const GlowFilter& filter);
    static double extentY(const GlowFilter& filter);

    // Lays the glow in place under the object drawn on an image surface (premultiplied ARGB32).
    static void apply(const GlowFilter& filter, cairo_surface_t* image);
};

}
