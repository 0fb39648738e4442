/*
 * Converts pixels between straight-alpha bitmaps and premultiplied cairo surfaces. fromBitmap
 * creates a surface and premultiplies each pixel into it; toBitmap divides the alpha back out.
 * Both step by row, because cairo's stride is in bytes while the bitmap's rows are packed at its
 * width.
 */
#include "rt/draw/detail/CairoImage.h"
#include <cairo.h>
#include <cstring>
#include <stdexcept>

namespace rt::draw::detail {

CairoImage::SurfacePtr CairoImage::createSurface(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of the object it returns, not through null, and
    // that object must be destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot create a drawing surface");
    }
    return SurfacePtr(s, cairo_surface_destroy);
}

// Rounds to nearest: in 0x80FF0000 alpha is 128, (255 * 128 + 127) / 255 gives 128, and the result
// is 0x80800000. Low alpha loses colour for good: at alpha 1 a channel of 100 becomes 0.
uint32_t CairoImage::premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto ch = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (ch((argb >> 16) & 255) << 16) | (ch((argb >> 8) & 255) << 8) | ch(argb & 255);
}

uint32_t CairoImage::unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // A channel larger than its alpha would come out above 255 and spill into its neighbour
    // without the cap.
    auto ch = [a](uint32_t v) { uint32_t r = (v * 255 + a / 2) / a; return r > 255 ? 255u : r; };
    return (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
}

CairoImage::SurfacePtr CairoImage::fromBitmap(const BitmapData& bitmap) {
    SurfacePtr s = createSurface(bitmap.width(), bitmap.height());
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        const uint32_t* src = bitmap.pixels() + size_t(y) * bitmap.width();
        for (int x = 0; x < bitmap.width(); ++x) {
            row[x] = premultiply(bitmap.transparent() ? src[x] : (src[x] | 0xFF000000u));
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// The loops run over the bitmap's size without checking the surface, which must be an ARGB32 image
// at least as large.
void CairoImage::toBitmap(cairo_surface_t* surface, BitmapData& bitmap) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint32_t forced = bitmap.transparent() ? 0 : 0xFF000000u;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint32_t* dst = bitmap.pixels() + size_t(y) * bitmap.width();
        for (int x = 0; x < bitmap.width(); ++x) dst[x] = unpremultiply(row[x]) | forced;
    }
}

}
