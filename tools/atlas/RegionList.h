#pragma once
#include <string>
#include <vector>

#include "Canvas.h"
#include "rt/draw/BitmapData.h"

namespace atlas {

// The named pictures of one atlas, in the order they were painted.
class RegionList {
public:
    struct Region {
        std::string name;
        rt::draw::BitmapData picture;
    };

    // Throws std::runtime_error for a name given twice or an empty picture.
    void add(const std::string& name, const Canvas& canvas);
    const std::vector<Region>& regions() const { return _regions; }

private:
    std::vector<Region> _regions;
};

}
