/*
 * Builds a glow from an image's alpha channel alone. apply copies the alpha to floats, blurs it
 * along rows and then columns once per quality step, and composites the tinted result beneath the
 * existing pixels. The extent methods give the padding the image needs around the object
 * beforehand; with less, the glow is cut off at the edge.
 */
#include "rt/draw/detail/GlowPass.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <vector>

namespace rt::draw::detail {

namespace {

// One box-blur pass of the given window along rows (step 1) or columns (step = width).
void boxPass(std::vector<float>& v, int count, int lines, int step, int lineStep, double window) {
    // A window of 4 gives radius 2 and averages 5 samples; a window below 2 gives radius 0 and
    // leaves the values unchanged.
    int radius = int(std::floor(window / 2));
    if (radius <= 0) return;
    std::vector<float> line(count);
    float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        float* base = v.data() + size_t(l) * lineStep;
        // Results overwrite the source in place, so the sliding sum must read from a copy or it
        // would subtract values already blurred.
        for (int i = 0; i < count; ++i) line[i] = base[size_t(i) * step];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? line[i] : 0;
        for (int i = 0; i < count; ++i) {
            base[size_t(i) * step] = sum * scale;
            int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= line[out];
            if (in < count) sum += line[in];
        }
    }
}

}

// Each pass spreads the alpha by boxPass's radius, so the two formulas must agree: blur 6 at
// quality 2 reaches 3 * 2 = 6 pixels.
double GlowPass::extentX(const GlowFilter& filter) {
    return std::ceil(std::floor(filter.blurX() / 2) * filter.quality());
}

double GlowPass::extentY(const GlowFilter& filter) {
    return std::ceil(std::floor(filter.blurY() / 2) * filter.quality());
}

void GlowPass::apply(const GlowFilter& filter, cairo_surface_t* image) {
    cairo_surface_flush(image);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image) / 4;
    std::vector<float> a(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) a[size_t(y) * width + x] = float(pixels[size_t(y) * stride + x] >> 24) / 255.0f;
    }
    for (int q = 0; q < filter.quality(); ++q) {
        boxPass(a, width, height, 1, width, filter.blurX());
        boxPass(a, height, width, width, 1, filter.blurY());
    }
    uint32_t color = filter.color();
    float r = float((color >> 16) & 255), g = float((color >> 8) & 255), b = float(color & 255);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            // Strength is capped at full coverage before alpha applies, so alpha limits the glow:
            // coverage 0.4 at strength 3 is capped to 1, and alpha 0.5 makes it 0.5.
            float ga = std::min(1.0f, a[size_t(y) * width + x] * float(filter.strength())) * float(filter.alpha());
            uint32_t p = row[x];
            float keep = 1.0f - float(p >> 24) / 255.0f;   // the glow shows only where the object is not opaque
            auto mix = [&](int shift, float glow) {
                // The glow colour is scaled by its own coverage to match the premultiplied pixels.
                // On an empty pixel, red at coverage 0.5 gives alpha 128 and red 128; on an opaque
                // one keep is 0 and nothing changes.
                float v = float((p >> shift) & 255) + glow * ga * keep;
                return uint32_t(std::min(255.0f, v + 0.5f)) << shift;
            };
            row[x] = mix(24, 255.0f) | mix(16, r) | mix(8, g) | mix(0, b);
        }
    }
    cairo_surface_mark_dirty(image);
}

}
