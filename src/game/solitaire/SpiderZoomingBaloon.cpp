/*
 * Puts up to three cards on an optional balloon picture and flips the whole arrangement for the
 * other side. The picture is flipped by its horizontal scale, and mirrored() reads the side back
 * from that scale, so no separate flag is kept. The card objects are made once in the constructor
 * and reloaded by each showCards call; dispose ends their use.
 */
#include "game/solitaire/SpiderZoomingBaloon.h"

#include <algorithm>

#include "game/solitaire/GpuSolitaireCard.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

// The middle card (k = 1) stands at the base height and the others one step above or below. Large
// with art {40, 20}: x is 119 + 20 = 139, or -139 mirrored, and y is 17, 47 and 77.
rt::gpu::Point SpiderZoomingBaloon::cardPosition(int k, bool mirrored, bool large, rt::gpu::Point art) {
    const double x = (large ? 119 : 89) + art.x / 2;
    const double y = (large ? 37 : 25) + art.y / 2 + (large ? 30 : 20) * (k - 1);
    return {mirrored ? -x : x, y};
}

// With height 200, banner 60 and screen 800, a finger at 500 gives 300, one at 100 gives 60 and
// one at 900 gives 600.
double SpiderZoomingBaloon::placementY(double fingerY, double height, double bannerBottom, double screenHeight) {
    return std::max(bannerBottom, std::min(fingerY - height, screenHeight - height));
}

SpiderZoomingBaloon::SpiderZoomingBaloon(Command* owner, std::shared_ptr<rt::gpu::Texture> picture) {
    setTouchable(false);
    // Without a picture there is no base: the cards still show, and mirrored() answers false.
    if (picture) _zoomingBaloonBase = std::make_shared<rt::gpu::Image>(std::move(picture));
    for (auto& card : _zoomingBaloonCards) card = std::make_shared<GpuSolitaireCard>(owner);
}

bool SpiderZoomingBaloon::mirrored() const { return _zoomingBaloonBase && _zoomingBaloonBase->scaleX() < 0; }

void SpiderZoomingBaloon::showCards(const Faces& faces, bool mirrored, bool large, rt::gpu::Point art,
                                    const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                    const std::shared_ptr<rt::gpu::Texture>& back,
                                    const std::shared_ptr<rt::gpu::Texture>& selection) {
    // Mirrored about its left edge, the picture spans the negative side with the tail on the right.
    if (_zoomingBaloonBase) {
        _zoomingBaloonBase->setScaleX(mirrored ? -1 : 1);
        if (!_zoomingBaloonBase->parent()) addChildAt(_zoomingBaloonBase, 0);
    }
    for (int k = 0; k < 3; ++k) {
        const auto& card = _zoomingBaloonCards[k];
        const auto& face = faces[k];
        if (!face || !atlas) {
            card->setSelected(false);
            card->removeFromParent();
            continue;
        }
        card->loadFromTexture(atlas, face->mark, face->number, back, selection, 1);
        card->setBackside(face->backside);
        card->setGray(face->gray);
        card->setSelected(k == 1);
        card->setTouchable(false);
        const rt::gpu::Point at = cardPosition(k, mirrored, large, art);
        card->setX(at.x);
        card->setY(at.y);
        addChild(card);   // in order, each over the one before
    }
}

void SpiderZoomingBaloon::setBordersOff() {
    for (const auto& card : _zoomingBaloonCards) card->setSelected(false);
}

void SpiderZoomingBaloon::dispose() {
    for (const auto& card : _zoomingBaloonCards) card->finalize();
    Sprite::dispose();
}
