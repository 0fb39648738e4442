#pragma once
#include <vector>

#include "Design.h"
#include "PeriodicCanvas.h"

namespace wallpapers {

// The game's 63 wallpapers, numbered 0 to 62: felts and cloths first, then woods, papers and
// stones, then the geometric patterns and the quiet ones.
class WallpaperCatalog {
public:
    static constexpr int COUNT = 63;
    static constexpr int PERIOD = 128;   // pattern pixels; a tile is one pixel more (PeriodicCanvas::tile)

    static const std::vector<Design>& designs();
    // Throws std::out_of_range for a number outside 0..COUNT-1.
    static PeriodicCanvas paint(int number);
};

}
