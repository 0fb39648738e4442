/*
 * Runs an object's colours through a 4 × 5 matrix whose rows give red, green, blue and alpha, each
 * from the four input channels plus an offset on the 0..255 scale. The adjust methods build a
 * matrix and concat() places it after the current one, so calls add up in order. draw() then picks
 * between two paths: a plain tint goes into the painter state, anything else is rendered off
 * screen, read back, converted pixel by pixel and drawn as a textured quad. That quad's texture
 * stays in _result until the next filtered draw or dispose().
 */
#include "rt/gpu/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <SDL.h>

#include "rt/gpu/DisplayObject.h"
#include "rt/gpu/detail/Painter.h"
#include "rt/gpu/Texture.h"

namespace rt::gpu {

namespace {

// The luminance weights of the SVG colour-matrix filters, which the saturation and hue
// operations follow.
constexpr float LUMA_R = 0.213f;
constexpr float LUMA_G = 0.715f;
constexpr float LUMA_B = 0.072f;

// Rounded first and clamped after, so 255.6 gives 255 and -3 gives 0 instead of wrapping around in
// the 8-bit cast.
uint8_t channel(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Straight colour from the premultiplied pixels that blending onto a clear target leaves.
uint32_t unpremultiplied(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 0) return 0;
    if (a == 255) return argb;
    // Rounds to nearest: with alpha 128, a stored 64 gives (64 * 255 + 64) / 128 = 128. The
    // minimum catches a colour above its alpha, which would exceed 255.
    auto unmul = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | unmul(argb >> 16 & 0xFF) << 16 | unmul(argb >> 8 & 0xFF) << 8 | unmul(argb & 0xFF);
}

}

ColorMatrixFilter::~ColorMatrixFilter() { dispose(); }

void ColorMatrixFilter::setMatrix(const Values& values) {
    if (values == _values) return;
    _values = values;
    changed();
}

ColorMatrixFilter& ColorMatrixFilter::reset() {
    setMatrix(IDENTITY);
    return *this;
}

// -1 leaves the luminance weights in each colour row, which is grey; 0 gives the identity. The
// weights add up to 1, so each colour row does too and greys keep their value.
ColorMatrixFilter& ColorMatrixFilter::adjustSaturation(float saturation) {
    float s = saturation + 1;
    float r = LUMA_R * (1 - s), g = LUMA_G * (1 - s), b = LUMA_B * (1 - s);
    return concat({r + s, g, b, 0, 0,
                   r, g + s, b, 0, 0,
                   r, g, b + s, 0, 0,
                   0, 0, 0, 1, 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustBrightness(float brightness) {
    float o = brightness * 255;
    return concat({1, 0, 0, 0, o,
                   0, 1, 0, 0, o,
                   0, 0, 1, 0, o,
                   0, 0, 0, 1, 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustContrast(float contrast) {
    float s = contrast + 1;
    // Keeps 128 fixed: a contrast of 1 gives factor 2 and offset -128, so 128 stays 128, 64 drops
    // to 0 and 192 reaches 256, clamped later to 255.
    float o = 128 * (1 - s);
    return concat({s, 0, 0, 0, o,
                   0, s, 0, 0, o,
                   0, 0, s, 0, o,
                   0, 0, 0, 1, 0});
}

// The angle is in half turns, so 1 means 180 degrees. At 0 the cosine is 1 and the sine 0, which
// reduces the rows to the identity.
ColorMatrixFilter& ColorMatrixFilter::adjustHue(float hue) {
    float angle = hue * std::numbers::pi_v<float>;
    float c = std::cos(angle), s = std::sin(angle);
    return concat({LUMA_R + c * (1 - LUMA_R) - s * LUMA_R, LUMA_G - c * LUMA_G - s * LUMA_G,
                   LUMA_B - c * LUMA_B + s * (1 - LUMA_B), 0, 0,
                   LUMA_R - c * LUMA_R + s * 0.143f, LUMA_G + c * (1 - LUMA_G) + s * 0.140f,
                   LUMA_B - c * LUMA_B - s * 0.283f, 0, 0,
                   LUMA_R - c * LUMA_R - s * (1 - LUMA_R), LUMA_G - c * LUMA_G + s * LUMA_G,
                   LUMA_B + c * (1 - LUMA_B) + s * LUMA_B, 0, 0,
                   0, 0, 0, 1, 0});
}

// Both are 5 × 5 matrices whose omitted last row is (0, 0, 0, 0, 1).
ColorMatrixFilter& ColorMatrixFilter::concat(const Values& after) {
    Values result{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            // The old offset passes through the new factors before the new offset is added: offset
            // 10 followed by factor 2 and offset 5 gives 25.
            float sum = col == 4 ? after[row * 5 + 4] : 0;
            for (int k = 0; k < 4; ++k) sum += after[row * 5 + k] * _values[k * 5 + col];
            result[row * 5 + col] = sum;
        }
    }
    setMatrix(result);
    return *this;
}

uint32_t ColorMatrixFilter::transformPixel(uint32_t argb) const {
    const float in[4] = {static_cast<float>(argb >> 16 & 0xFF), static_cast<float>(argb >> 8 & 0xFF),
                         static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24)};
    uint8_t out[4];
    for (int row = 0; row < 4; ++row) {
        const float* m = &_values[row * 5];
        out[row] = channel(m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4]);
    }
    return uint32_t{out[3]} << 24 | uint32_t{out[0]} << 16 | uint32_t{out[1]} << 8 | out[2];
}

void ColorMatrixFilter::applyTo(rt::draw::BitmapData& bitmap) const {
    uint32_t* p = bitmap.pixels();
    std::transform(p, p + static_cast<size_t>(bitmap.width()) * bitmap.height(), p,
                   [this](uint32_t argb) { return transformPixel(argb); });
}

void ColorMatrixFilter::draw(DisplayObject& object, detail::Painter& painter) {
    if (isTint())
        drawTinted(object, painter);
    else
        drawFiltered(object, painter);
}

// Only the diagonal, each factor within 0..1 and no offsets: exactly what multiplying the
// vertex colours does, so no pixels need to be read back.
bool ColorMatrixFilter::isTint() const {
    for (int i = 0; i < 20; ++i) {
        // With five values to a row, the diagonal lies at 0, 6, 12 and 18.
        bool diagonal = i % 6 == 0;
        if (diagonal ? (_values[i] < 0 || _values[i] > 1) : _values[i] != 0) return false;
    }
    return true;
}

void ColorMatrixFilter::drawTinted(DisplayObject& object, detail::Painter& painter) const {
    painter.pushState();
    auto& state = painter.state();
    for (int i = 0; i < 3; ++i) state.tint[i] *= _values[i * 6];
    state.alpha *= _values[18];
    object.render(painter);
    painter.popState();
}

void ColorMatrixFilter::drawFiltered(DisplayObject& object, detail::Painter& painter) {
    SDL_Renderer* renderer = painter.renderer();
    // Null stands for the window, but a filter drawn inside another filter's object finds that
    // one's target here; it is put back after the read.
    SDL_Texture* screenTarget = SDL_GetRenderTarget(renderer);
    int outputWidth = 0, outputHeight = 0;
    int sized = screenTarget ? SDL_QueryTexture(screenTarget, nullptr, nullptr, &outputWidth, &outputHeight)
                             : SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    if (sized != 0) return;

    Rectangle box = painter.state().matrix.transformBounds(object.bounds(&object));
    // Rounded outwards to whole pixels and cut to the output: 10.3 to 20.2 covers 10 to 21, a
    // width of 11.
    int left = std::max(0, static_cast<int>(std::floor(box.x)));
    int top = std::max(0, static_cast<int>(std::floor(box.y)));
    int right = std::min(outputWidth, static_cast<int>(std::ceil(box.right())));
    int bottom = std::min(outputHeight, static_cast<int>(std::ceil(box.bottom())));
    if (right <= left || bottom <= top || painter.clippedAway()) return;
    int width = right - left, height = bottom - top;

    // Queued drawing belongs to the current target and has to go out before the switch.
    painter.flush();
    // Made for each frame and destroyed at once: a target kept past the frame could outlive
    // the renderer that owns it.
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> target(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height),
        SDL_DestroyTexture);
    if (!target || SDL_SetRenderTarget(renderer, target.get()) != 0) return;
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);

    // The object as it would appear on screen, shifted so its box starts at the target's
    // corner; its own alpha is applied to the filtered result instead, as the matrix expects.
    painter.pushState();
    auto& offscreen = painter.state();
    offscreen.matrix = offscreen.matrix.then(Matrix{1, 0, 0, 1, -double(left), -double(top)});
    offscreen.alpha = 1;
    std::fill(std::begin(offscreen.tint), std::end(offscreen.tint), 1.0f);
    offscreen.blendMode = BlendMode::Normal;
    object.render(painter);
    // Must come before the read below, or the object's queued quads could be missing from the
    // pixels.
    painter.flush();
    painter.popState();

    rt::draw::BitmapData pixels(width, height);
    SDL_Rect all{0, 0, width, height};
    int read = SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.pixels(), width * 4);
    // Restored before the result is checked, so a failed read does not leave later drawing in the
    // temporary target.
    SDL_SetRenderTarget(renderer, screenTarget);
    if (read != 0) return;
    std::transform(pixels.pixels(), pixels.pixels() + width * height, pixels.pixels(),
                   [this](uint32_t argb) { return transformPixel(unpremultiplied(argb)); });

    // addQuad() receives a bare pointer, so the member keeps the texture alive after this call
    // returns.
    _result = Texture::fromBitmapData(std::move(pixels));
    painter.pushState();
    // The object's transform is already in the pixels, so only the shift back to the box corner
    // remains. Alpha, tint and blend mode are the outer ones again and apply to the filtered
    // result.
    painter.state().matrix = Matrix{1, 0, 0, 1, double(left), double(top)};
    float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vertex corners[4] = {{0, 0, 0xFFFFFFFF, 0, 0}, {w, 0, 0xFFFFFFFF, 1, 0},
                               {0, h, 0xFFFFFFFF, 0, 1}, {w, h, 0xFFFFFFFF, 1, 1}};
    painter.addQuad(_result.get(), corners);
    painter.popState();
}

void ColorMatrixFilter::dispose() {
    _result.reset();
}

}
