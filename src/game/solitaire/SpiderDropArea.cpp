/*
 * Plain geometry with no shared state: one function builds a column's drop box, the other ranks
 * such boxes against the held one, taking each box's position in the list as its column number.
 */
#include "game/solitaire/SpiderDropArea.h"

#include <algorithm>

#include "game/solitaire/spider/SpiderTable.h"

rt::gpu::Rectangle SpiderDropArea::columnArea(rt::gpu::Point firstSlot, rt::gpu::Point cardSize, double screenHeight,
                                              const std::optional<rt::gpu::Rectangle>& topCard) {
    // The slot point is the card's centre, so half a card is taken off to reach the corner.
    const rt::gpu::Rectangle area{firstSlot.x - cardSize.x / 2, firstSlot.y - cardSize.y / 2, cardSize.x,
                                  screenHeight - firstSlot.y};
    return topCard ? area.unite(*topCard) : area;
}

std::vector<GpuSolitaireCardTarget> SpiderDropArea::candidates(const rt::gpu::Rectangle& held,
                                                               const std::vector<rt::gpu::Rectangle>& areas,
                                                               double cardWidth) {
    std::vector<GpuSolitaireCardTarget> targets;
    for (size_t c = 0; c < areas.size(); ++c) {
        const rt::gpu::Rectangle overlap = held.intersection(areas[c]);
        // With cards 90 wide, an overlap 30 wide counts and one 29 wide does not, however tall it
        // is.
        if (overlap.isEmpty() || overlap.width < cardWidth / 3) continue;
        GpuSolitaireCardTarget target;
        target.setStatus(SpiderTable::TYPE_TABLEAU, int32_t(c), overlap.width * overlap.height);
        targets.push_back(target);
    }
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.space > b.space; });
    return targets;
}
