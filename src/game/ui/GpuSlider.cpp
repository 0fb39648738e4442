/*
 * Paints a slider as three pictures inside three holder sprites and turns a drag of the thumb into
 * a position from 0 to 1. A size change leads to build(), which replaces the pictures and ends in
 * placeThumb(). A position change paints nothing: placeThumb() moves the thumb's holder and clips
 * the full bar, which lies over the empty one. Drags go through the same setPosition() and are
 * then announced. The holders are put in place once, by create(), so build() swaps just what they
 * contain.
 */
#include "game/ui/GpuSlider.h"

#include <algorithm>

#include "game/ui/GpuButton.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/TouchEvent.h"

using rt::gpu::Event;

namespace {

// Below this the bar has no length to draw or to divide a drag by.
constexpr double MIN_BAR_LENGTH = 2;

}

std::shared_ptr<GpuSlider> GpuSlider::create() {
    // The order of adding is the drawing order: the full bar covers the empty one and the thumb
    // lies over both.
    std::shared_ptr<GpuSlider> slider(new GpuSlider());
    slider->addChild(slider->_emptyBarBase);
    slider->addChild(slider->_fullBarBase);
    slider->addChild(slider->_thumbBase);
    return slider;
}

GpuSlider::GpuSlider()
    : _emptyBarBase(std::make_shared<rt::gpu::Sprite>()),
      _fullBarBase(std::make_shared<rt::gpu::Sprite>()),
      _thumbBase(std::make_shared<rt::gpu::Sprite>()) {
    setTouchable(true);
    _thumbBase->setTouchable(true);
    _thumbBase->addEventListener(Event::TOUCH, [this](Event& e) { onThumbTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
    scheduleBuild();
}

// The thumb holder is handed out for layout; its listener must not outlive the slider.
GpuSlider::~GpuSlider() { _thumbBase->removeEventListeners(); }

void GpuSlider::setWidth(double value) { change(_width, value); }
void GpuSlider::setHeight(double value) { change(_height, value); }

void GpuSlider::setPosition(double value) {
    if (_position == value) return;
    _position = value;
    // Before the first build there is no thumb to move; the stored value is picked up when build()
    // calls placeThumb().
    if (_thumb) placeThumb();
}

// The length is width less height, so 160 by 24 gives 136, while 25 by 24 gives 1 and counts as no
// bar.
bool GpuSlider::hasBar() const { return barLength() >= MIN_BAR_LENGTH; }

void GpuSlider::freePictures() {
    for (auto* picture : {&_emptyBar, &_fullBar, &_thumb}) {
        CGUtil::deleteGpuObject(*picture);
        // The pointers must end up null, because setPosition() and placeThumb() read them to learn
        // what is painted, and build() may paint no bar this time.
        picture->reset();
    }
}

// The holders stay for the next paint; only dispose frees them.
void GpuSlider::releaseParts() {
    _thumbBase->removeEventListeners();
    freePictures();
    for (const auto& holder : {_emptyBarBase, _fullBarBase, _thumbBase}) CGUtil::deleteGpuObject(holder, false);
}

void GpuSlider::build() {
    cancelBuild();
    freePictures();

    if (hasBar()) {
        _emptyBar = paintBar(_emptyColors, *_emptyBarBase);
        _fullBar = paintBar(_fullColors, *_fullBarBase);
    }

    const double h = _height;
    rt::draw::Shape thumb;
    rt::draw::Graphics::Gradient gradient;
    gradient.type = rt::draw::Graphics::GradientType::Radial;
    gradient.colors = _thumbColors;
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix = rt::draw::Matrix::createGradientBox(h, h);
    thumb.graphics().lineStyle(0, _thumbBorderColor);
    thumb.graphics().beginGradientFill(gradient);
    thumb.graphics().drawCircle(h / 2, h / 2, h / 2);
    thumb.graphics().endFill();
    if ((_thumb = CGUtil::createImageFrom(thumb))) {
        // The drawing's centre, rather than half the picture's width, which the hairline widens.
        _thumb->setX(-h / 2);
        _thumb->setTouchable(true);
        _thumbBase->addChild(_thumb);
        placeThumb();
    }
    dispatchEventWith(Event::RESIZE);
}

// An L by b bar with half-round ends, centred across the slider and starting b from its left.
std::shared_ptr<rt::gpu::Image> GpuSlider::paintBar(const std::vector<uint32_t>& colors, rt::gpu::Sprite& holder) const {
    const double b = _height / 2, L = barLength();
    rt::draw::Shape shape;
    shape.graphics().lineStyle(1, _borderColor);
    GpuButton::beginColorsFill(shape.graphics(), colors, GpuButton::verticalBox(L, b));
    // A line of thickness 1 straddles its path, so the path is drawn half a unit in and the
    // outline stays within L by b. At 160 by 24, b is 12 and L is 136, and the path measures 135
    // by 11.
    shape.graphics().drawRoundRect(0.5, 0.5, L - 1, b - 1, b);
    shape.graphics().endFill();
    auto image = CGUtil::createImageFrom(shape);
    if (!image) return nullptr;
    holder.addChild(image);
    holder.setX(b);
    holder.setY((_height - image->height()) / 2);
    return image;
}

void GpuSlider::placeThumb() {
    // The holder's x is the thumb's centre. At 160 by 24 and position 0.5 it is 12 + 136 * 0.5 =
    // 80, the middle of the slider.
    _thumbBase->setX(_height / 2 + barLength() * _position);
    if (!_fullBar) {
        _fullBarBase->setVisible(false);
        return;
    }
    // The extra 1 makes up for the clip starting at -0.5 and leaves half a unit at the right. At
    // position 0 the width is 1, under the limit of 2 below, so no sliver of the fill shows.
    const double clipWidth = _fullBar->width() * _position + 1;
    _fullBarBase->setClipRect(rt::gpu::Rectangle{-0.5, -0.5, clipWidth, _fullBar->height() + 1});
    _fullBarBase->setVisible(clipWidth >= 2);
}

void GpuSlider::onThumbTouch(rt::gpu::TouchEvent& event) {
    if (auto began = event.getTouch(_thumbBase.get(), rt::gpu::TouchPhase::Began)) {
        // The grab point is kept in the thumb's own coordinates, so the thumb does not jump to
        // centre itself under the finger. Its presence also marks a drag in progress.
        _thumbTouchPos = began->getLocation(_thumbBase.get());
        // The list around the slider must not start scrolling from a grab of the thumb.
        event.stopImmediatePropagation();
        return;
    }
    auto touch = event.getTouch(_thumbBase.get());
    if (!_thumbTouchPos || !touch) return;
    if (touch->phase() == rt::gpu::TouchPhase::Ended) {
        _thumbTouchPos.reset();
        return;
    }
    if (touch->phase() != rt::gpu::TouchPhase::Moved || !hasBar()) return;
    // Taking off the grab offset gives the x the holder should have. At 160 by 24, a finger at 85
    // that grabbed 5 right of the centre gives 80, and (80 - 12) / 136 is 0.5.
    const double c = touch->getLocation(this).x - _thumbTouchPos->x;
    const double p = std::clamp((c - _height / 2) / barLength(), 0.0, 1.0);
    // Pulling on past an end keeps giving the same clamped value, which sends no further "change".
    if (p == _position) return;
    setPosition(p);
    dispatchEventWith("change", false, ChangeData{p});
}
