#pragma once
#include <optional>
#include <vector>

#include "game/solitaire/GpuSolitaireCardTarget.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"

// Where held cards may land, in screen points: each column's drop area and the columns a held
// run overlaps enough to drop on, largest overlap first.
class SpiderDropArea {
public:
    // From the top-left corner of the column's first slot, one card wide, down to the bottom of
    // the screen, joined with the column's topmost card that is not held.
    static rt::gpu::Rectangle columnArea(rt::gpu::Point firstSlot, rt::gpu::Point cardSize, double screenHeight,
                                         const std::optional<rt::gpu::Rectangle>& topCard);
    // The columns whose area the held box overlaps at least a third of a card wide, with the
    // overlap's area as their space, the largest first (equal ones in column order).
    static std::vector<GpuSolitaireCardTarget> candidates(const rt::gpu::Rectangle& held,
                                                          const std::vector<rt::gpu::Rectangle>& areas, double cardWidth);
};
