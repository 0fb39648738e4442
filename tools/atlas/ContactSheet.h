#pragma once
#include "RegionList.h"
#include "rt/draw/BitmapData.h"

namespace atlas {

// Every region of an atlas at twice its size on a checkered ground, its name under it, for
// looking the art over.
class ContactSheet {
public:
    static constexpr int ZOOM = 2;
    static rt::draw::BitmapData render(const RegionList& regions, int sheetWidth);
};

}
