/*
 * Builds each picture from vector shapes or filtered text and rasterises it in memory, with no
 * files read and no state shared between calls.
 */
#include "FrameworkArt.h"

#include <numbers>

#include "rt/draw/GlowFilter.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Shape.h"
#include "rt/draw/TextField.h"

namespace framework {

rt::draw::BitmapData FrameworkArt::messageCursor() {
    constexpr double w = 14, h = 10;
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    // A transparent frame fixes the picture's size, with room for the outline.
    g.beginFill(0, 0);
    g.drawRect(0, 0, w + 2, h + 2);
    g.endFill();
    rt::draw::Graphics::Gradient face;
    face.colors = {0xFFFFFF, 0xF2C14E};
    face.alphas = {1, 1};
    face.ratios = {0, 255};
    // The quarter turn runs the gradient down the box instead of across it, from white at the flat
    // top edge to gold at the tip.
    face.matrix = rt::draw::Matrix::createGradientBox(w, h, std::numbers::pi / 2, 1, 1);
    g.lineStyle(1.5, 0x3A2A10, 1, true);
    g.beginGradientFill(face);
    // The one-pixel offset keeps the stroke inside the frame: the triangle spans 1 to 15 by 1 to
    // 11 in a 16 by 12 picture.
    g.moveTo(1, 1);
    g.lineTo(w + 1, 1);
    g.lineTo(w / 2 + 1, h + 1);
    g.lineTo(1, 1);
    g.endFill();
    return rt::draw::Rasterizer::rasterize(shape);
}

rt::draw::BitmapData FrameworkArt::gameOver() {
    rt::draw::TextField title;
    title.setDefaultTextFormat(rt::draw::TextFormat("sans", 40, 0xE8352B, true));
    title.setAutoSize(rt::draw::TextField::AutoSize::Left);
    title.setText("GAME OVER");
    title.setFilters({rt::draw::GlowFilter(0x3B0705, 1, 4, 4, 8), rt::draw::GlowFilter(0xFF9A3C, 0.7, 12, 12, 2)});
    return rt::draw::Rasterizer::rasterizeBounds(title).bitmap;
}

}
