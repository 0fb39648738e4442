/*
 * Draws a framed panel as vector shapes, rasterises it and shows the result as one child image,
 * and runs at most one tween on the panel. Both size setters go through resize, which drops the
 * old picture before drawing the new one. The tween methods share the held tween and its juggler
 * handle. makeTween and setTween use shared_from_this, so the panel must already be owned by a
 * shared_ptr.
 */
#include "game/FrameBox.h"

#include "general/CGUtil.h"
#include "rt/draw/Graphics.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

using rt::draw::Graphics;

namespace {

// Every frame line: hinted, unscaled, rounded, mitre limit 3.
void frameLine(Graphics& g, double thickness, int32_t color, double alpha) {
    g.lineStyle(thickness, uint32_t(color), alpha, true, Graphics::ScaleMode::None, Graphics::Caps::Round,
                Graphics::Joints::Round, 3);
}

}

FrameBox::FrameBox() = default;

FrameBox::~FrameBox() = default;

// While the height is still 0 this draws no frame; the picture needs both sizes above zero.
void FrameBox::setFrameWidth(double value) {
    _frameWidth = value;
    resize(_frameWidth, _frameHeight);
}

void FrameBox::setFrameHeight(double value) {
    _frameHeight = value;
    resize(_frameWidth, _frameHeight);
}

void FrameBox::drawFrame(Graphics& g, double cx, double cy) const {
    g.clear();
    // Tested after the clear, so an empty size leaves g blank and not with its former drawing.
    if (cx <= 0 || cy <= 0) return;
    frameLine(g, 3, borderColors[0], fillAlpha);
    g.drawRoundRect(1, 1, cx - 3, cy - 3, 10);
    frameLine(g, 5, borderColors[1], fillAlpha);
    g.drawRoundRect(3, 3, cx - 7, cy - 7, 10);
    // This 3 px line runs along the middle of the 5 px line on the same path, so 1 px of the lower
    // colour stays visible on each side.
    frameLine(g, 3, borderColors[2], fillAlpha);
    g.drawRoundRect(3, 3, cx - 7, cy - 7, 10);
    // The pale fill covers the inner halves of the lines beneath it, leaving three bands.
    frameLine(g, 1, borderColors[3], fillAlpha);
    g.beginFill(uint32_t(borderColors[3]), 1);
    g.drawRoundRect(3, 3, cx - 7, cy - 7, 10);
    g.endFill();
    if (frameColor >= 0) {
        frameLine(g, 1, frameColor, fillAlpha);
        // With cx = 100 this line spans x 6 to 93 and the rounded path 3 to 96, an inset of 3 px
        // at both ends. The inner fill spans 7 to 92, one pixel further in.
        g.drawRect(6, 6, cx - 13, cy - 13);
    }
    if (bgColor >= 0) {
        frameLine(g, 1, bgColor, fillAlpha);
        g.beginFill(uint32_t(bgColor), fillAlpha);
        g.drawRect(7, 7, cx - 15, cy - 15);
        g.endFill();
    }
}

void FrameBox::resize(double cx, double cy) {
    releasePicture();
    rt::draw::Shape shape;
    drawFrame(shape.graphics(), cx, cy);
    _imageBitmap = CGUtil::createBitmapDataFrom(shape);
    // An empty bitmap ends here with _image null and no child added.
    if (_imageBitmap.empty()) return;
    // The texture takes a clone, so _imageBitmap stays the panel's own to dispose in
    // releasePicture.
    _image = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(_imageBitmap.clone()));
    addChild(_image);
}

void FrameBox::releasePicture() {
    CGUtil::deleteGpuObject(_image, true);
    _image.reset();
    _imageBitmap.dispose();
}

std::shared_ptr<rt::tween::Tween> FrameBox::makeTween(double seconds, rt::tween::Easing easing) {
    return rt::tween::Tween::create(std::static_pointer_cast<FrameBox>(shared_from_this()), seconds, easing);
}

// The completion checks that its tween is still the held one, so a tween that was cut off or
// outlived its panel never calls in; no handler has to be taken off a running tween.
void FrameBox::setTween(std::shared_ptr<rt::tween::Tween> value) {
    forgetTween();
    _tween = std::move(value);
    if (!_tween) return;
    std::weak_ptr<FrameBox> self = std::static_pointer_cast<FrameBox>(shared_from_this());
    // A raw pointer, used only for comparison: capturing the shared_ptr would let the tween keep
    // itself alive through its own callback.
    rt::tween::Tween* held = _tween.get();
    _tween->onComplete([self, held] {
        auto box = self.lock();
        if (box && box->_tween.get() == held) box->onTweenComplete();
    });
    _tweenHandle = rt::tween::Juggler::main().add(_tween);
}

bool FrameBox::tweening() const { return _tween && _tweenHandle.active(); }

// Empties the slot, so an override that calls this first can then assign a follow-up tween without
// losing it.
void FrameBox::onTweenComplete() { forgetTween(); }

void FrameBox::forgetTween() {
    _tweenHandle.cancel();
    _tween.reset();
}

void FrameBox::finalize() {
    releasePicture();
    dispose();
    forgetTween();
}
