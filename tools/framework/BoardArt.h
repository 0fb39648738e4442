#pragma once
#include <cstdint>

#include "rt/draw/BitmapData.h"

namespace framework {

// The count-down board's pictures: its "TIME" label and its digit strips, one row of eleven
// cells holding "0123456789:" in that order.
class BoardArt {
public:
    static rt::draw::BitmapData timeLabel();
    static rt::draw::BitmapData digitStrip(int cellWidth, int cellHeight, uint32_t color);
};

}
