#pragma once
#include <cstdint>

#include "general/Rect.h"

// Emitter settings that a frame record could carry; no record stores them yet.
class GenerateSetting {
public:
    int32_t genType = 0;
    int32_t genDelayMin = 0;
    int32_t genDelayMax = 0;
    int32_t genXMin = 0;
    int32_t genXMax = 0;
    int32_t genYMin = 0;
    int32_t genYMax = 0;
    Rect genClipRect;
};
