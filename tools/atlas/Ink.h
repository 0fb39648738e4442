#pragma once
#include <cstdint>
#include <string>

#include "rt/draw/BitmapData.h"
#include "rt/draw/TextFormat.h"

namespace atlas {

// A picture cut down to the pixels it covers, remembering where those pixels lay in the
// drawing they came from. Text is placed by its ink rather than by the font's line box, and two
// inks drawn with the same font keep a common baseline through their offsets.
class Ink {
public:
    // One line of text, drawn with its origin at (0, 0).
    static Ink text(const std::string& text, const rt::draw::TextFormat& format);
    // The covered part of a picture; an empty picture gives an empty ink.
    static Ink fromBitmap(const rt::draw::BitmapData& picture, int originX = 0, int originY = 0);

    bool empty() const { return _bitmap.empty(); }
    int left() const { return _left; }        // of the ink, from the drawing's origin
    int top() const { return _top; }
    int width() const { return _bitmap.width(); }
    int height() const { return _bitmap.height(); }
    const rt::draw::BitmapData& bitmap() const { return _bitmap; }

    // Every covered pixel recoloured along a vertical gradient, its coverage kept.
    Ink shaded(uint32_t topColor, uint32_t bottomColor) const;
    // A rim of `radius` pixels in `color` laid beneath the ink.
    Ink outlined(uint32_t color, int radius, double alpha = 1) const;
    // A copy in `color` laid beneath the ink, moved by (dx, dy).
    Ink shadowed(uint32_t color, double alpha, int dx, int dy) const;

private:
    Ink() = default;
    rt::draw::BitmapData _bitmap;
    int _left = 0;
    int _top = 0;
};

}
