/*
 * Draws a picture that reacts to one touch at a time and reports a press that ends over it. The
 * listener set up in the constructor feeds onTouch(), which claims a touch by storing its id and
 * turns that touch's phases into _isDown. lookMatrix(), bounds() and render() read _isDown to
 * choose the picture or the shrinking, while hit tests keep to the unshrunk up picture. Body and
 * caption are drawn by render() outside the child list, so their sizing and drawing are handled
 * here.
 */
#include "rt/gpu/Button.h"

#include <stdexcept>

#include "rt/gpu/Image.h"
#include "rt/gpu/detail/Painter.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"

namespace rt::gpu {

namespace {

// Runs while members are initialised, so a null picture throws before _body is built from it.
std::shared_ptr<Texture> required(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("button: no up picture");
    return texture;
}

const std::string NO_TEXT;

void renderPart(DisplayObject& part, detail::Painter& painter) {
    painter.pushState();
    painter.prepareFor(part);
    part.render(painter);
    painter.popState();
}

}

Button::Button(std::shared_ptr<Texture> upState, const std::string& text, std::shared_ptr<Texture> downState)
    : _upState(required(std::move(upState))),
      _downState(std::move(downState)),
      _body(std::make_shared<Image>(_upState)) {
    if (!text.empty()) setText(text);
    // The listener lives in this object's own table, so it cannot outlive the button.
    addEventListener(Event::TOUCH, [this](Event& event) { onTouch(static_cast<TouchEvent&>(event)); });
}

Button::~Button() = default;

void Button::setUpState(std::shared_ptr<Texture> texture) {
    assignShown(_upState, required(std::move(texture)));
    if (_caption) {
        _caption->setWidth(_upState->width());
        _caption->setHeight(_upState->height());
    }
}

void Button::setDownState(std::shared_ptr<Texture> texture) { assignShown(_downState, texture); }

const std::string& Button::text() const { return _caption ? _caption->text() : NO_TEXT; }

void Button::setText(const std::string& text) { textField().setText(text); }

TextField& Button::textField() {
    if (!_caption) {
        _caption = std::make_shared<TextField>(_upState->width(), _upState->height());
        _caption->setDrawnBy(this);
        setRequiresRedraw();
    }
    return *_caption;
}

void Button::setEnabled(bool on) {
    assignShown(_enabled, on);
    // onTouch() ignores events while disabled, so the end of a running press would go unseen and
    // _touchId would stay taken.
    if (!on) cancelPress();
}

void Button::onTouch(TouchEvent& event) {
    if (!_enabled) return;
    std::shared_ptr<Touch> touch;
    if (_touchId < 0) {
        touch = event.getTouch(this, TouchPhase::Began);
        if (!touch) return;
        _touchId = touch->id();
    } else {
        for (const auto& t : event.getTouches(this))
            if (t->id() == _touchId) touch = t;
        // Events of other fingers do not affect the press while one touch holds the button.
        if (!touch) return;
    }

    switch (touch->phase()) {
    case TouchPhase::Began:
        assignShown(_isDown, true);
        break;
    case TouchPhase::Moved:
        assignShown(_isDown, isOver(touch->globalX(), touch->globalY()));
        break;
    case TouchPhase::Ended: {
        bool over = isOver(touch->globalX(), touch->globalY());
        cancelPress();   // the press is over either way; only a release over the button triggers
        if (over) {
            // A listener may release the button; keep it alive until the event has bubbled.
            auto self = weak_from_this().lock();
            dispatchEventWith(Event::TRIGGERED, true);
        }
        break;
    }
    case TouchPhase::Stationary:
        break;
    }
}

void Button::cancelPress() {
    _touchId = -1;
    assignShown(_isDown, false);
}

Rectangle Button::upArea() const { return {0, 0, _upState->width(), _upState->height()}; }

// Measured against the up picture in the button's own space, which the pressed look does
// not scale, so the edge does not move under a finger that rests on it.
bool Button::isOver(double globalX, double globalY) const {
    return upArea().contains(globalToLocal({globalX, globalY}));
}

Matrix Button::lookMatrix() const {
    if (!_isDown || _downState) return {};
    double s = DOWN_SCALE;
    // The offset keeps the centre in place: at width 100 and scale 0.9 it is 5, so 0..100 maps to
    // 5..95.
    return {s, 0, 0, s, _upState->width() * (1 - s) / 2, _upState->height() * (1 - s) / 2};
}

Rectangle Button::bounds(const DisplayObject* targetSpace) const {
    const auto& shown = _isDown && _downState ? _downState : _upState;
    Matrix toTarget = lookMatrix().then(getTransformationMatrix(targetSpace));
    Rectangle own = toTarget.transformBounds({0, 0, shown->width(), shown->height()});
    return numChildren() == 0 ? own : own.unite(DisplayObjectContainer::bounds(targetSpace));
}

std::shared_ptr<DisplayObject> Button::hitTest(const Point& local) {
    if (!visible() || !touchable()) return nullptr;
    // Children are drawn on top, so they are asked first. The enabled flag plays no part, so a
    // disabled button still catches the touch.
    if (auto child = DisplayObjectContainer::hitTest(local)) return child;
    return upArea().contains(local) ? shared_from_this() : nullptr;
}

void Button::render(detail::Painter& painter) {
    painter.pushState();
    auto& state = painter.state();
    state.matrix = lookMatrix().then(state.matrix);
    // Set on the pushed state before any part is drawn, so caption and children fade too; an alpha
    // of 0.8 becomes 0.4.
    if (!_enabled) state.alpha *= DISABLED_ALPHA;
    _body->setTexture(_isDown && _downState ? _downState : _upState);
    // The two pictures may differ in size, so the body is fitted again to the one shown.
    _body->readjustSize();
    renderPart(*_body, painter);
    if (_caption) renderPart(*_caption, painter);
    DisplayObjectContainer::render(painter);
    painter.popState();
}

void Button::dispose() {
    // The caption is not in the child list, so it needs a call of its own besides the base class
    // one.
    if (_caption) _caption->dispose();
    DisplayObjectContainer::dispose();
}

}
