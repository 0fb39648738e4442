#include "JesterHat.h"

#include "Palette.h"
#include "Shapes.h"

namespace atlas {

namespace {

struct Horn {
    double baseLeft;
    double outerX, outerY;   // control point of the edge from the left foot to the tip
    double tipX, tipY;       // where the bell hangs
    double innerX, innerY;   // control point of the edge from the tip to the right foot
    double baseRight;
};

constexpr Horn HORNS[3] = {
    {18, 0, 52, 10, 30, 38, 44, 46},
    {36, 34, 38, 50, 8, 66, 38, 64},
    {54, 62, 44, 90, 30, 100, 52, 82},
};

}

void JesterHat::horns(rt::draw::Graphics& g, const uint32_t colors[3]) {
    for (int i = 0; i < 3; ++i) {
        const Horn& h = HORNS[i];
        g.beginFill(colors[i]);
        g.moveTo(h.baseLeft, 76);
        g.curveTo(h.outerX, h.outerY, h.tipX, h.tipY);
        g.curveTo(h.innerX, h.innerY, h.baseRight, 76);
        g.lineTo(h.baseLeft, 76);
        g.endFill();
    }
}

void JesterHat::draw(rt::draw::Graphics& g) {
    const uint32_t colors[3] = {0xD8263A, Palette::JOKER, 0x1E9E57};
    g.lineStyle(NAN);
    horns(g, colors);
    g.beginGradientFill(Shapes::vertical(Palette::GOLD_LIGHT, Palette::GOLD_DARK, 0, 72, 100, 20));
    g.drawRoundRect(14, 72, 72, 18, 10);
    g.endFill();
    for (const Horn& h : HORNS) {
        g.beginGradientFill(Shapes::radial(Palette::GOLD_LIGHT, Palette::GOLD_DARK, h.tipX - 9, h.tipY - 9, 18, 18));
        g.drawCircle(h.tipX, h.tipY, 8);
        g.endFill();
    }
    g.beginFill(Palette::JOKER);
    for (int x : {30, 50, 70}) g.drawCircle(x, 81, 3.5);
    g.endFill();
}

}
