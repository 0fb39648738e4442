/*
 * Turns pixels or a texture into a button child and sends its press on as the picture's own event.
 * The bitmap loads funnel into loadFromTexture, which drops the old button before it makes the
 * next, so an empty load just clears. Touches reach onButtonTouch through a weak link.
 */
#include "game/ui/GpuImage.h"

#include "general/CGUtil.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"

using rt::gpu::Event;

std::shared_ptr<GpuImage> GpuImage::create() { return std::shared_ptr<GpuImage>(new GpuImage()); }

void GpuImage::loadFromBitmap(rt::draw::BitmapData bitmap) { loadFromBitmapData(std::move(bitmap)); }

void GpuImage::loadFromBitmapData(rt::draw::BitmapData bitmapData) {
    loadFromTexture(bitmapData.empty() ? nullptr : rt::gpu::Texture::fromBitmapData(std::move(bitmapData)));
}

void GpuImage::loadFromTexture(std::shared_ptr<rt::gpu::Texture> texture) {
    freeButton();
    if (!texture) return;
    _button = std::make_shared<rt::gpu::Button>(std::move(texture));
    // The inner button is handed out, so it may outlive the picture: its listener holds it weakly.
    std::weak_ptr<GpuImage> self = std::static_pointer_cast<GpuImage>(shared_from_this());
    _button->addEventListener(Event::TOUCH, [self](Event& e) {
        if (auto image = self.lock()) image->onButtonTouch(static_cast<rt::gpu::TouchEvent&>(e));
    });
    // The press acts when it begins; the inner button's own release event stays inside.
    _button->addEventListener(Event::TRIGGERED, [](Event& e) { e.stopPropagation(); });
    _button->setTouchable(true);
    addChild(_button);
}

// Strips the listeners first, as a holder of the inner button could otherwise still set off its
// lambdas.
void GpuImage::freeButton() {
    if (_button) _button->removeEventListeners();
    CGUtil::deleteGpuObject(_button, true);
    _button.reset();
}

// Stops the touch before sending TRIGGERED, and sends last: a listener may load another picture
// and so replace _button.
void GpuImage::onButtonTouch(rt::gpu::TouchEvent& event) {
    if (!event.getTouch(_button.get(), rt::gpu::TouchPhase::Began)) return;
    event.stopImmediatePropagation();
    dispatchEventWith(Event::TRIGGERED);
}

void GpuImage::dispose() {
    removeEventListeners();
    freeButton();
    rt::gpu::Sprite::dispose();
}
