#include "rt/draw/GlowFilter.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace rt::draw {

namespace {

// One box-blur pass of the given window along rows (step 1) or columns (step = width).
void boxPass(std::vector<float>& v, int count, int lines, int step, int lineStep, double window) {
    int radius = int(std::floor(window / 2));
    if (radius <= 0) return;
    std::vector<float> line(count);
    float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        float* base = v.data() + size_t(l) * lineStep;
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

GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality)
    : _color(color & 0xFFFFFF), _alpha(std::clamp(alpha, 0.0, 1.0)), _blurX(std::max(0.0, blurX)),
      _blurY(std::max(0.0, blurY)), _strength(std::max(0.0, strength)), _quality(std::clamp(quality, 1, 15)) {}

double GlowFilter::extentX() const { return std::ceil(std::floor(_blurX / 2) * _quality); }
double GlowFilter::extentY() const { return std::ceil(std::floor(_blurY / 2) * _quality); }

void GlowFilter::apply(uint32_t* pixels, int width, int height, int strideBytes) const {
    int stride = strideBytes / 4;
    std::vector<float> a(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) a[size_t(y) * width + x] = float(pixels[size_t(y) * stride + x] >> 24) / 255.0f;
    }
    for (int q = 0; q < _quality; ++q) {
        boxPass(a, width, height, 1, width, _blurX);
        boxPass(a, height, width, width, 1, _blurY);
    }
    float r = float((_color >> 16) & 255), g = float((_color >> 8) & 255), b = float(_color & 255);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            float ga = std::min(1.0f, a[size_t(y) * width + x] * float(_strength)) * float(_alpha);
            uint32_t p = row[x];
            float keep = 1.0f - float(p >> 24) / 255.0f;   // the glow shows only where the object is not opaque
            auto mix = [&](int shift, float glow) {
                float v = float((p >> shift) & 255) + glow * ga * keep;
                return uint32_t(std::min(255.0f, v + 0.5f)) << shift;
            };
            row[x] = mix(24, 255.0f) | mix(16, r) | mix(8, g) | mix(0, b);
        }
    }
}

}
