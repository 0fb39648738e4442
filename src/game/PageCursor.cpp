/*
 * Holds a page cursor as an untouchable sprite with one image inside, and blinks it by flipping
 * the sprite's visibility on an application timer. The sprite appears in create and goes in
 * release; in between, showing, moving and blinking act on it, and without it they change nothing
 * on screen.
 */
#include "game/PageCursor.h"

#include "game/EmbeddedPicture.h"
#include "general/CGUtil.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"

PageCursor::~PageCursor() { stopBlink(); }

void PageCursor::create(const rt::gpu::DisplayObject& panel) {
    if (_sprite) return;
    _sprite = std::make_shared<rt::gpu::Sprite>();
    _image = std::make_shared<rt::gpu::Image>(EmbeddedPicture::texture(EmbeddedPicture::MESSAGE_CURSOR));
    _image->setTouchable(false);
    _sprite->addChild(_image);
    _sprite->setVisible(false);
    _sprite->setTouchable(false);
    // With the panel at index 2 the cursor goes in at 3, directly above it. A panel without a
    // parent leaves the sprite made but not on display.
    if (auto parent = panel.parent()) parent->addChildAt(_sprite, parent->getChildIndex(&panel) + 1);
}

void PageCursor::release() {
    stopBlink();
    if (!_sprite) return;
    CGUtil::deleteGpuObject(_image, true);
    CGUtil::deleteGpuObject(_sprite, false);
    _image.reset();
    _sprite.reset();
}

void PageCursor::setVisible(bool on) {
    if (_sprite) _sprite->setVisible(on);
}

void PageCursor::startBlink() {
    // A second interval would flip the sprite twice per period and spoil the rhythm.
    if (_blink.active()) return;
    auto* app = rt::app::Application::current();
    if (!app) return;
    _blink = app->setInterval(BLINK_MS, [this] {
        if (_sprite) _sprite->setVisible(!_sprite->visible());
    });
}

// Visibility stays as the last tick left it, so a caller wanting a definite state sets it
// afterwards.
void PageCursor::stopBlink() { _blink.cancel(); }

void PageCursor::moveTo(double x, double y) {
    if (!_sprite) return;
    _sprite->setX(x);
    _sprite->setY(y);
}

double PageCursor::width() const { return _image ? _image->width() : 0; }
double PageCursor::height() const { return _image ? _image->height() : 0; }
