#pragma once
#include <array>
#include <memory>
#include <optional>

#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

class Command;
class GpuSolitaireCard;
namespace rt::gpu {
class Image;
class Texture;
class TextureAtlas;
}

// The slide-selection balloon: a speech bubble whose tail points at the finger, showing the card
// the finger points at in its column between its two neighbours. It opens to the right of the
// left-hand columns and, mirrored, to the left of the right-hand ones, so it never leaves the
// screen at the edges.
class SpiderZoomingBaloon : public rt::gpu::Sprite {
public:
    // What a balloon card shows of its card in the column.
    struct Face {
        int mark = 0;
        int number = 0;
        bool backside = false;
        bool gray = false;   // face down, or not the head of a run that may move
    };
    using Faces = std::array<std::optional<Face>, 3>;   // the card before, the card, the card after

    // The small and large art differ in where the cards stand inside the picture.
    static rt::gpu::Point cardPosition(int k, bool mirrored, bool large, rt::gpu::Point art);
    // The top edge for a finger at fingerY, on screen between the banner and the bottom; the
    // banner wins where the two cross.
    static double placementY(double fingerY, double height, double bannerBottom, double screenHeight);

    SpiderZoomingBaloon(Command* owner, std::shared_ptr<rt::gpu::Texture> picture);

    // Shows the three cards (a missing one is taken out) from the atlas with the game's back and
    // border, the middle one with its border on.
    void showCards(const Faces& faces, bool mirrored, bool large, rt::gpu::Point art,
                   const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, const std::shared_ptr<rt::gpu::Texture>& back,
                   const std::shared_ptr<rt::gpu::Texture>& selection);
    void setBordersOff();

    const std::shared_ptr<rt::gpu::Image>& zoomingBaloonBase() const { return _zoomingBaloonBase; }
    const std::array<std::shared_ptr<GpuSolitaireCard>, 3>& zoomingBaloonCards() const { return _zoomingBaloonCards; }
    bool mirrored() const;

    void dispose() override;

private:
    std::shared_ptr<rt::gpu::Image> _zoomingBaloonBase;
    std::array<std::shared_ptr<GpuSolitaireCard>, 3> _zoomingBaloonCards;
};
