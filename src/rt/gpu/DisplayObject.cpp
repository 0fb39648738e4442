/*
 * Places a scene node in its parent's space and passes word of its changes to whatever draws it. A
 * change that shows stamps the object with the current round, then climbs one parent at a time
 * until a hidden ancestor stops it. Bounds, sizes and point conversions all rest on
 * getTransformationMatrix, which chains the matrices of the ancestors.
 */
#include "rt/gpu/DisplayObject.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "rt/gpu/DisplayObjectContainer.h"
#include "rt/gpu/Filter.h"
#include "rt/gpu/Stage.h"

namespace rt::gpu {

DisplayObject::~DisplayObject() {
    if (_filter) _filter->forget(this);
}

// The nearest whole number of turns is taken off, so 3π/2 is stored as -π/2.
void DisplayObject::setRotation(double radians) { assignShown(_rotation, std::remainder(radians, 2 * std::numbers::pi)); }

void DisplayObject::setAlpha(double value) { assignShown(_alpha, std::clamp(value, 0.0, 1.0)); }

// Does not go through setRequiresRedraw, which ignores hidden objects: hiding must ask for a frame
// too, or the object would stay on screen.
void DisplayObject::setVisible(bool value) {
    if (_visible == value) return;
    _visible = value;
    stampChange();
    passRedrawUp();
}

void DisplayObject::setFilter(std::shared_ptr<Filter> filter) {
    if (filter == _filter) return;
    // The filter is shared and may outlive this object, so it must let go of the raw pointer it
    // got from showOn.
    if (_filter) _filter->forget(this);
    _filter = std::move(filter);
    if (_filter) _filter->showOn(this);
    setRequiresRedraw();
}

void DisplayObject::setRequiresRedraw() {
    if (!_visible) return;
    stampChange();
    passRedrawUp();
}

// Several changes in one round count once. An object changed in round 5 and then twice in round 7
// ends with _changedIn 7 and _changedBefore 5.
void DisplayObject::stampChange() {
    if (_changedIn == s_redrawRound) return;
    _changedBefore = _changedIn;
    _changedIn = s_redrawRound;
}

// The parent is told that a child changed, not that it changed itself, so the stamps say which
// object's look it was.
void DisplayObject::passRedrawUp() {
    if (auto up = parent()) up->childRequiresRedraw();
    else if (_drawnBy) _drawnBy->setRequiresRedraw();
}

double DisplayObject::width() const { return bounds(parent().get()).width; }

double DisplayObject::height() const { return bounds(parent().get()).height; }

// A zero scale hides the content's size, so the scale is restored to 1 before it is measured.
void DisplayObject::setWidth(double value) {
    if (_scaleX == 0) setScaleX(1);
    double actual = width();
    // With scale 2 and a shown width of 100, asking for 50 gives 2 × 50 / 100 = 1. Content without
    // any width keeps its scale, which avoids a division by zero.
    if (actual != 0) setScaleX(_scaleX * value / actual);
}

void DisplayObject::setHeight(double value) {
    if (_scaleY == 0) setScaleY(1);
    double actual = height();
    if (actual != 0) setScaleY(_scaleY * value / actual);
}

std::shared_ptr<DisplayObject> DisplayObject::base() {
    std::shared_ptr<DisplayObject> top = shared_from_this();
    while (auto up = top->parent()) top = up;
    return top;
}

std::shared_ptr<Stage> DisplayObject::stage() { return std::dynamic_pointer_cast<Stage>(base()); }

void DisplayObject::removeFromParent(bool dispose) {
    if (auto p = parent()) p->removeChild(shared_from_this(), dispose);
    else if (dispose) this->dispose();
}

Matrix DisplayObject::transformationMatrix() const {
    double cos = std::cos(_rotation), sin = std::sin(_rotation);
    Matrix m{_scaleX * cos, _scaleX * sin, -_scaleY * sin, _scaleY * cos, _x, _y};
    // Shifts the origin so that the pivot lands on (x, y). Unrotated, with x 100, scale 2 and
    // pivotX 10, tx becomes 80, and local 10 maps to 80 + 20 = 100.
    m.tx -= _pivotX * m.a + _pivotY * m.c;
    m.ty -= _pivotX * m.b + _pivotY * m.d;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    auto up = parent();
    if (targetSpace && targetSpace == up.get()) return transformationMatrix();
    Matrix toRoot = transformationMatrix();
    for (; up; up = up->parent()) toRoot = toRoot.then(up->transformationMatrix());
    if (!targetSpace) return toRoot;
    // Goes up to the root and back down into targetSpace, so both objects must hang in the same
    // tree for the result to mean anything.
    return toRoot.then(targetSpace->getTransformationMatrix(nullptr).inverted());
}

// A plain node has no content, so its box is an empty rectangle at its own origin.
Rectangle DisplayObject::bounds(const DisplayObject* targetSpace) const {
    Point origin = getTransformationMatrix(targetSpace).transform({0, 0});
    return {origin.x, origin.y, 0, 0};
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

bool DisplayObject::hitsContent(const Point& local) const { return bounds(this).contains(local); }

std::shared_ptr<DisplayObject> DisplayObject::hitTest(const Point& local) {
    if (!_visible || !_touchable || !hitsContent(local)) return nullptr;
    return shared_from_this();
}

void DisplayObject::render(detail::Painter&) {}

void DisplayObject::dispose() {
    removeEventListeners();
    // Moving the pointer out leaves _filter null, so a second dispose does not reach the filter
    // again.
    if (auto filter = std::move(_filter)) {
        filter->forget(this);
        filter->dispose();
        setRequiresRedraw();
    }
}

void DisplayObject::collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>& chain) {
    for (auto up = parent(); up; up = up->parent()) chain.push_back(up);
}

void DisplayObject::setParent(const std::shared_ptr<DisplayObjectContainer>& parent) { _parent = parent; }

}
