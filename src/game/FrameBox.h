#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Easing.h"
#include "rt/tween/Handle.h"

namespace rt::draw {
class Graphics;
}
namespace rt::gpu {
class Image;
}
namespace rt::tween {
class Tween;
}

// The base of the framework's older framed panels: one rasterised picture as the whole
// background, a panel size whose setters repaint it, the four-layer rounded frame, and one tween
// slot through which the panel is moved and scaled. The panel's origin is its frame's top-left.
class FrameBox : public rt::gpu::Sprite {
public:
    FrameBox();
    ~FrameBox() override;

    double frameWidth() const { return _frameWidth; }
    void setFrameWidth(double value);      // repaints with the current height
    double frameHeight() const { return _frameHeight; }
    void setFrameHeight(double value);

    // Paints the frame of a cx × cy panel into g; nothing for an empty size.
    void drawFrame(rt::draw::Graphics& g, double cx, double cy) const;
    // Repaints the picture at cx × cy; the panel size is not changed.
    virtual void resize(double cx, double cy);

    // The held tween. A new one cuts the old one off where it stands: the old one's completion
    // never reaches the panel. The tween is started when it is assigned.
    const std::shared_ptr<rt::tween::Tween>& tween() const { return _tween; }
    void setTween(std::shared_ptr<rt::tween::Tween> value);
    bool tweening() const;

    // Releases the picture, disposes the sprite and stops the tween. The caller removes the
    // panel from its parent; nothing calls back into it afterwards.
    virtual void finalize();

    int32_t frameColor = 0x286245;    // negative: no frame line
    int32_t bgColor = 0x398C63;       // negative: no inner fill
    double fillAlpha = 1;
    std::array<int32_t, 4> borderColors{0x2E4580, 0x6580C8, 0x879CD4, 0xBFCAE8};   // outermost first

protected:
    // Called when the held tween finishes; overrides run the base's handling first.
    virtual void onTweenComplete();
    // A tween on this panel, driving it through its own setters.
    std::shared_ptr<rt::tween::Tween> makeTween(double seconds, rt::tween::Easing easing);
    void releasePicture();

    std::shared_ptr<rt::gpu::Image> _image;
    rt::draw::BitmapData _imageBitmap;

private:
    void forgetTween();

    double _frameWidth = 0;
    double _frameHeight = 0;
    std::shared_ptr<rt::tween::Tween> _tween;
    rt::tween::Handle _tweenHandle;
};
