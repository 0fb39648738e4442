/*
 * Keeps the slider's state as one fraction, _position, from which the value, the thumb's place and
 * the channel's two colours follow. resize builds the pictures; setValue and touches change the
 * fraction and then call placeThumb, which rebuilds the channel. Only touches go on to sendSlider,
 * so a listener may call setValue without setting off another event.
 */
#include "game/QuorvaneSlider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/QuorvaneEvent.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TouchEvent.h"

using rt::gpu::Event;

QuorvaneSlider::QuorvaneSlider() {
    setTouchable(true);
    // The lambda takes a plain this: no shared pointer to the slider exists yet during
    // construction, and storing one here would make the slider keep itself alive.
    _touchListener = rt::gpu::Sprite::addEventListener(
        Event::TOUCH, [this](Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
}

QuorvaneSlider::~QuorvaneSlider() { releasePictures(); }

// May be called again: the old fills and images go first, and the fraction is kept, so the new
// thumb returns to the same relative place.
void QuorvaneSlider::resize(double cx, double cy) {
    _width = cx;
    _height = cy;
    removeFills();
    releasePictures();

    rt::draw::Shape bar;
    auto& g = bar.graphics();
    rt::draw::Graphics::Gradient gradient;
    gradient.colors = {0xFFFFFF, 0xD5D5D5};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix = rt::draw::Matrix::createGradientBox(cx, cy / 2, std::numbers::pi / 2);
    g.lineStyle(0, 0x808080, 0.5);
    g.beginGradientFill(gradient);
    g.drawRect(0, 0, cx, cy);
    g.endFill();
    if ((_background = CGUtil::createImageFrom(bar))) addChild(_background);

    const double th = cy - 4;
    rt::draw::Shape knob;
    auto& k = knob.graphics();
    k.beginFill(0xC0C0C0);
    k.drawRect(0, 0, THUMB_WIDTH, th);
    k.endFill();
    // Light lines on the left and top and dark ones on the right and bottom make the thumb look
    // raised.
    k.lineStyle(0, 0xF0F0F0);
    k.moveTo(0, th);
    k.lineTo(0, 0);
    k.lineTo(THUMB_WIDTH - 1, 0);
    k.lineStyle(0, 0x404040);
    k.lineTo(THUMB_WIDTH - 1, th);
    k.lineTo(0, th);
    if ((_thumb = CGUtil::createImageFrom(knob))) {
        _thumb->setY(2);
        addChild(_thumb);
    }
    placeThumb();
}

// A value outside min to max puts the thumb off the track and reads back as written. No track at
// all (min == max) and values that are no finite number leave the thumb at the left end, so no
// picture is placed at an endless position.
void QuorvaneSlider::setValue(double v) {
    const double range = max - min;
    const double p = range != 0 ? (v - min) / range : 0;
    _position = std::isfinite(p) ? p : 0;
    placeThumb();
}

// Halves go upward for negative values too: 2.5 gives 3 and -2.5 gives -2. The value must fit in
// an int.
int QuorvaneSlider::intValue() const { return static_cast<int>(std::trunc(std::floor(value() + 0.5))); }

QuorvaneSlider::ListenerPtr QuorvaneSlider::addEventListener(const std::string& type, ListenerPtr listener) {
    if (type == Event::TOUCH) return rt::gpu::Sprite::addEventListener(type, std::move(listener));
    return _dispatcher.addEventListener(type, std::move(listener));
}

QuorvaneSlider::ListenerPtr QuorvaneSlider::addEventListener(const std::string& type,
                                                             rt::gpu::EventDispatcher::Listener fn) {
    return addEventListener(type, rt::gpu::EventDispatcher::makeListener(std::move(fn)));
}

// Must divide the types exactly as addEventListener does, or a listener would be looked for in the
// dispatcher that does not hold it.
void QuorvaneSlider::removeEventListener(const std::string& type, const ListenerPtr& listener) {
    if (type == Event::TOUCH) rt::gpu::Sprite::removeEventListener(type, listener);
    else _dispatcher.removeEventListener(type, listener);
}

void QuorvaneSlider::dispose() {
    removeEventListeners();
    _dispatcher.removeEventListeners();
    releasePictures();
    _fills.clear();
    rt::gpu::Sprite::dispose();
}

void QuorvaneSlider::releasePictures() {
    CGUtil::deleteGpuObject(_background);
    CGUtil::deleteGpuObject(_thumb);
    // Clearing the pointers keeps the destructor from deleting the same images again after
    // dispose.
    _background.reset();
    _thumb.reset();
}

void QuorvaneSlider::removeFills() {
    for (auto& fill : _fills) CGUtil::deleteGpuObject(fill);
    _fills.clear();
}

// Expects to to be greater than from; placeThumb checks this before each call.
void QuorvaneSlider::addFill(double from, double to, uint32_t color) {
    auto fill = std::make_shared<rt::gpu::Quad>(to - from, CHANNEL_HEIGHT, color);
    fill->setX(from);
    fill->setY(_height / 2 - CHANNEL_HEIGHT / 2);
    fill->setTouchable(false);
    addChild(fill);
    _fills.push_back(std::move(fill));
}

void QuorvaneSlider::placeThumb() {
    if (!_thumb) return;
    // Leaves 2 px free at either end. At a width of 108 the thumb travels 96 px, from x = 2 to x =
    // 98; at 0.5 it stands at 50, with red from 6 to 50 and grey from 57 to 103.
    const double x = 2 + (_width - THUMB_WIDTH - 4) * _position;
    _thumb->setX(x);
    removeFills();
    if (x > CHANNEL_LEFT) addFill(CHANNEL_LEFT, x, _pressed ? 0xFF0000 : 0x7F0000);
    const double right = x + THUMB_WIDTH, end = _width - CHANNEL_RIGHT_INSET;
    // The grey part starts one pixel under the thumb so that no gap shows between them.
    if (right < end) addFill(right - 1, end, 0xC0C0C0);
    // The new fills were added above the thumb, so it has to be brought back to the front.
    setChildIndex(_thumb, numChildren() - 1);
}

// A slider too narrow for a track (12 px or less) has only its two ends: the finger's half decides.
void QuorvaneSlider::positionFromTouch(double x) {
    const double track = _width - 2 * CHANNEL_LEFT;
    // Undoes placeThumb's formula for the thumb's centre: at a width of 108 a finger at 54 gives
    // (54 - 6) / 96 = 0.5, and the 8-px thumb at 50 is centred on 54.
    _position = track > 0 ? std::clamp((x - CHANNEL_LEFT) / track, 0.0, 1.0) : (x * 2 >= _width ? 1.0 : 0.0);
}

void QuorvaneSlider::onTouch(rt::gpu::TouchEvent& event) {
    auto self = shared_from_this();   // a "slider" listener may release the slider's last owner
    if (!_pressed) {
        auto began = event.getTouch(this, rt::gpu::TouchPhase::Began);
        if (!began) return;
        _pressed = true;
        positionFromTouch(began->getLocation(this).x);
        placeThumb();
        sendSlider();
        return;
    }
    // The release only restores the channel's darker red. It neither moves the thumb nor sends an
    // event, so the last value sent stands.
    if (auto ended = event.getTouch(this, rt::gpu::TouchPhase::Ended)) {
        _pressed = false;
        placeThumb();
        return;
    }
    if (auto moved = event.getTouch(this, rt::gpu::TouchPhase::Moved)) {
        positionFromTouch(moved->getLocation(this).x);
        // The thumb is placed before the event goes out, so listeners find the picture and the
        // value in agreement.
        placeThumb();
        sendSlider();
    }
}

void QuorvaneSlider::sendSlider() {
    // The sender is stored as a plain QuorvaneSlider pointer, so objectAs must ask for exactly
    // that type; a shared pointer type would come back empty.
    QuorvaneEvent event(this, QuorvaneEvent::SLIDER);
    event.nValue = value();
    _dispatcher.dispatchEvent(event);
}
