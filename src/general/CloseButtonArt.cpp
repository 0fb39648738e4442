/*
 * Paints the button in three layers, each over the one before: a translucent black shadow, a light
 * face with a gradient, and the dark cross. Every measure derives from the side, so the picture
 * scales as a whole.
 */
#include "general/CloseButtonArt.h"

#include <cmath>
#include <numbers>

#include "rt/draw/Matrix.h"

void CloseButtonArt::draw(rt::draw::Graphics& g, double sz) {
    // The shadow's offset is rounded to whole units: a side of 48 gives an offset of 3 and a
    // corner value of 16.
    const double s = std::round(sz * 0.0625), corner = sz / 3;
    g.beginFill(0x000000, 0.8);
    g.drawRoundRect(s, s, sz, sz, corner);
    g.endFill();

    rt::draw::Graphics::Gradient face;
    face.colors = {0xFFFFFF, 0xDFDFDF};
    face.alphas = {1, 1};
    face.ratios = {0, 255};
    face.matrix = rt::draw::Matrix::createGradientBox(sz, sz, std::numbers::pi / 2);
    g.beginGradientFill(face);
    g.drawRoundRect(0, 0, sz, sz, corner);
    g.endFill();

    g.lineStyle(sz / 8, 0x404040);
    g.moveTo(0.3 * sz, 0.3 * sz);
    g.lineTo(0.7 * sz, 0.7 * sz);
    g.moveTo(0.7 * sz, 0.3 * sz);
    g.lineTo(0.3 * sz, 0.7 * sz);
}
