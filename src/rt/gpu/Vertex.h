#pragma once
#include <cstdint>

namespace rt::gpu {

// One corner of a drawn triangle, in the current object's own coordinates. color is 0xAARRGGBB
// with straight alpha; u and v run 0..1 across the texture given with the vertices (for a region,
// across the region, not the whole atlas).
struct Vertex {
    float x = 0, y = 0;
    uint32_t color = 0xFFFFFFFF;
    float u = 0, v = 0;
};

}
