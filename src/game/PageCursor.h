#pragma once
#include <memory>

#include "rt/app/Application.h"

namespace rt::gpu {
class DisplayObject;
class Image;
class Sprite;
}

// The blinking "tap to go on" cursor of the message box and the balloon: a sprite holding one
// image of the cursor picture, on the panel's parent just above the panel, and its 500 ms blink.
class PageCursor {
public:
    static constexpr int BLINK_MS = 500;

    PageCursor() = default;
    ~PageCursor();                              // stops the blink
    PageCursor(const PageCursor&) = delete;
    PageCursor& operator=(const PageCursor&) = delete;

    bool exists() const { return static_cast<bool>(_sprite); }
    // Makes the hidden cursor above panel on panel's parent; nothing when it exists.
    void create(const rt::gpu::DisplayObject& panel);
    void release();                             // detaches it, frees its texture, stops the blink

    void setVisible(bool on);
    void startBlink();                          // nothing while it blinks
    void stopBlink();
    bool blinking() const { return _blink.active(); }

    void moveTo(double x, double y);
    double width() const;
    double height() const;
    const std::shared_ptr<rt::gpu::Sprite>& sprite() const { return _sprite; }

private:
    std::shared_ptr<rt::gpu::Sprite> _sprite;
    std::shared_ptr<rt::gpu::Image> _image;
    rt::app::Subscription _blink;
};
