#pragma once
#include "Design.h"
#include "PeriodicCanvas.h"
#include "PeriodicNoise.h"

namespace wallpapers {

// Repeating figures drawn as vector art on a flat ground; every figure's lattice divides the
// period, so the drawing wraps onto itself.
class GeometricPatterns {
public:
    static void checker(PeriodicCanvas& canvas, const Design& d, int cell);
    // Diamonds in a checker; `lines` adds the thin diagonal overcheck of a knitted argyle.
    static void diamonds(PeriodicCanvas& canvas, const Design& d, int cell, bool lines);
    static void dots(PeriodicCanvas& canvas, const Design& d);
    static void stripes(PeriodicCanvas& canvas, const Design& d);
    static void chevron(PeriodicCanvas& canvas, const Design& d);
    static void hexagons(PeriodicCanvas& canvas, const Design& d);
    static void scales(PeriodicCanvas& canvas, const Design& d);
    static void waves(PeriodicCanvas& canvas, const Design& d);
    static void stars(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void suits(PeriodicCanvas& canvas, const Design& d);
    static void grid(PeriodicCanvas& canvas, const Design& d);
    static void pinpoints(PeriodicCanvas& canvas, const Design& d);

private:
    static void ground(PeriodicCanvas& canvas, const Rgb& colour);
};

}
