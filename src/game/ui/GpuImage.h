#pragma once
#include <memory>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Button;
class Texture;
class TouchEvent;
}

// A picture shown as a pressable button that acts the moment a touch begins on it: it sends
// "triggered" and stops the touch, so a list under it does not scroll from that touch.
// The picture's texture belongs to it and goes with the next load or with dispose.
class GpuImage : public rt::gpu::Sprite {
public:
    static std::shared_ptr<GpuImage> create();

    // Both take the pixels over; the texture made from them keeps them until it is freed.
    // An empty bitmap shows nothing.
    void loadFromBitmap(rt::draw::BitmapData bitmap);
    void loadFromBitmapData(rt::draw::BitmapData bitmapData);
    // The texture becomes the picture's and is freed with it; an atlas region leaves its atlas
    // intact. A null texture shows nothing.
    void loadFromTexture(std::shared_ptr<rt::gpu::Texture> texture);

    // The inner button (null while nothing is shown); its up texture gives the picture's size.
    const std::shared_ptr<rt::gpu::Button>& button() const { return _button; }

    // Removes the listeners, frees the inner button with its texture and disposes; the owner
    // detaches it.
    void dispose() override;

private:
    GpuImage() = default;

    void freeButton();
    void onButtonTouch(rt::gpu::TouchEvent& event);

    std::shared_ptr<rt::gpu::Button> _button;
};
