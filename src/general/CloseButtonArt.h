#pragma once
#include "rt/draw/Graphics.h"

// The picture of the close button that the game's screens and its web page header show: a light
// rounded square with a dark cross and a shadow to its lower right. The help pages' own picture
// of the button is drawn with it too, so that the page shows the button the player sees.
class CloseButtonArt {
public:
    // The button of side `side` drawn from the origin; the shadow reaches side / 16 further.
    static void draw(rt::draw::Graphics& g, double side);
};
