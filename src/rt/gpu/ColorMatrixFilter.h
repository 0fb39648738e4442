#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Filter.h"

namespace rt::gpu {

class Texture;

// A 4 × 5 colour matrix applied to everything a display object draws: row by row the new red,
// green, blue and alpha are m[0] r + m[1] g + m[2] b + m[3] a + m[4], with channels and offsets
// in 0..255 and straight (not premultiplied) colour. The adjust operations stack onto the
// current matrix, each applied after those before it.
class ColorMatrixFilter : public Filter {
public:
    using Values = std::array<float, 20>;
    static constexpr Values IDENTITY = {1, 0, 0, 0, 0,
                                        0, 1, 0, 0, 0,
                                        0, 0, 1, 0, 0,
                                        0, 0, 0, 1, 0};

    explicit ColorMatrixFilter(const Values& values = IDENTITY) : _values(values) {}
    ~ColorMatrixFilter() override;

    const Values& matrix() const { return _values; }
    void setMatrix(const Values& values);

    // Each takes -1..1; 0 changes nothing.
    ColorMatrixFilter& reset();
    ColorMatrixFilter& adjustSaturation(float saturation);   // -1: grey
    ColorMatrixFilter& adjustBrightness(float brightness);   // adds brightness × 255 to red, green and blue
    ColorMatrixFilter& adjustContrast(float contrast);       // about the middle grey 128
    ColorMatrixFilter& adjustHue(float hue);                 // ±1: half a turn round the colour wheel
    ColorMatrixFilter& concat(const Values& after);          // `after` applied to the current result

    bool isIdentity() const { return _values == IDENTITY; }
    uint32_t transformPixel(uint32_t argb) const;            // 0xAARRGGBB, straight alpha
    void applyTo(rt::draw::BitmapData& bitmap) const;

    // A matrix that only scales the channels down is drawn as a tint; any other renders the
    // object off screen, runs the matrix over the pixels and shows the result in its place.
    void draw(DisplayObject& object, detail::Painter& painter) override;
    void dispose() override;

private:
    bool isTint() const;
    void drawTinted(DisplayObject& object, detail::Painter& painter) const;
    void drawFiltered(DisplayObject& object, detail::Painter& painter);

    Values _values;
    std::shared_ptr<Texture> _result;   // the filtered pixels of the last frame
};

}
