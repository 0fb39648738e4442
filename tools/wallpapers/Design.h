#pragma once
#include "Rgb.h"

namespace wallpapers {

// What one wallpaper is made of: a pattern family and the colours it is painted in.
struct Design {
    enum class Kind {
        // materials, shaded pixel by pixel
        Felt, Weave, Twill, Wood, Planks, Paper, Marble, Leather, Tartan, Mottle,
        // geometric patterns, drawn as vectors
        Checker, Harlequin, Dots, Stripes, Chevron, Hexagons, Scales, Argyle, Waves, Stars, Suits,
        Grid, Pinpoints,
    };

    Kind kind;
    Rgb base;     // the dominant colour
    Rgb accent;   // the second colour of the pattern
    Rgb detail;   // lines, veins or the third stripe colour
};

}
