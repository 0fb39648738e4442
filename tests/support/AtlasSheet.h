#pragma once
#include <map>
#include <string>
#include <vector>

#include "rt/draw/BitmapData.h"

namespace testsupport {

// One of the generated texture atlases read back from the asset folder as the game reads it: the
// PNG sheet and its SubTexture list.
struct AtlasSheet {
    struct Region {
        int x, y, width, height;
    };

    rt::draw::BitmapData sheet;
    std::map<std::string, Region> regions;
    std::vector<std::string> listedTwice;   // names the list gives more than once

    // "texture_s" or "texture_m"; a missing or broken file fails the calling test.
    static AtlasSheet load(const std::string& name);
    // A copy of the named region's pixels; throws std::out_of_range for an unknown name.
    rt::draw::BitmapData cut(const std::string& name) const;
};

}
