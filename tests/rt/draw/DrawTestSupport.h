#pragma once
#include <cstdint>

// Channel helpers for pixel checks: pixels are 0xAARRGGBB.
namespace drawtest {
inline int alpha(uint32_t p) { return int(p >> 24); }
inline int red(uint32_t p) { return int((p >> 16) & 255); }
inline int green(uint32_t p) { return int((p >> 8) & 255); }
inline int blue(uint32_t p) { return int(p & 255); }
}
