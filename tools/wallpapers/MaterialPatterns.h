#pragma once
#include "Design.h"
#include "PeriodicCanvas.h"
#include "PeriodicNoise.h"

namespace wallpapers {

// Surfaces shaded pixel by pixel from periodic functions: cloth, wood, paper, stone, leather.
class MaterialPatterns {
public:
    static void felt(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    // Plain weave when `twill` is false, a diagonal twill when it is true.
    static void weave(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise, bool twill);
    static void wood(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void planks(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void paper(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void marble(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void leather(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void tartan(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);
    static void mottle(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise);

    // A faint grain over a flat drawing, so that no wallpaper looks like bare vector art.
    static void grain(PeriodicCanvas& canvas, const PeriodicNoise& noise, double strength);

private:
    static Rgb woodAt(const Design& d, const PeriodicNoise& noise, double x, double y, double shift);
};

}
