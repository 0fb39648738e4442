/*
 * Keeps the display list and measures and paints the sprite's own drawing together with its
 * children. The list shares ownership of a child, while the child points back with a raw parent
 * pointer; whatever drops a child from the list also clears that pointer.
 */
#include "rt/draw/Sprite.h"
#include "rt/draw/detail/Canvas.h"
#include <algorithm>
#include <stdexcept>

namespace rt::draw {

Sprite::~Sprite() {
    // Other owners may keep a child alive after the sprite, so its parent pointer must not dangle.
    for (auto& c : _children) c->_parent = nullptr;
}

void Sprite::addChild(std::shared_ptr<DisplayObject> child) { addChildAt(std::move(child), numChildren()); }

void Sprite::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::runtime_error("cannot add a null child");
    // The walk up the parents rejects a cycle before either list is changed.
    for (const DisplayObject* p = this; p; p = p->parent()) {
        if (p == child.get()) throw std::runtime_error("cannot add a display object inside itself");
    }
    if (child->_parent) child->_parent->detach(*child);
    // Clamped after the detach, since moving a child within the same sprite shortens the list:
    // with three children, index 3 becomes 2.
    index = std::clamp(index, 0, numChildren());
    child->_parent = this;
    _children.insert(_children.begin() + index, std::move(child));
}

void Sprite::removeChild(const std::shared_ptr<DisplayObject>& child) {
    if (child && child->_parent == this) detach(*child);
}

void Sprite::detach(DisplayObject& child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == _children.end()) return;
    child._parent = nullptr;
    _children.erase(it);   // may release the child: nothing touches it after this
}

void Sprite::removeChildren() {
    for (auto& c : _children) c->_parent = nullptr;
    _children.clear();
}

std::shared_ptr<DisplayObject> Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index];
}

bool Sprite::contains(const DisplayObject* child) const {
    return std::any_of(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
}

Rectangle Sprite::getBounds() const {
    Rectangle r = _graphics.bounds();
    for (const auto& c : _children) r = r.united(c->boundsInParent());
    return r;
}

void Sprite::paint(const detail::Canvas& canvas) const {
    _graphics.render(canvas);
    for (const auto& c : _children) c->renderInParent(canvas);
}

}
