/*
 * Keeps an ordered child list and carries tree changes, drawing, hit tests and disposal down
 * through it. A child is linked before its added events go out and unlinked only after its removed
 * events, so both kinds can bubble through this container. Listeners run in the middle of these
 * operations and may change the tree, which is why indexes and positions are worked out again
 * afterwards. Each change to the list also raises the shared tree version.
 */
#include "rt/gpu/DisplayObjectContainer.h"
#include <algorithm>
#include <stdexcept>
#include "rt/gpu/Filter.h"
#include "rt/gpu/detail/Painter.h"

namespace rt::gpu {

namespace {

// Everyone in the subtree, gathered before any listener runs, so listeners may change the tree.
void collectSubtree(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
    // An object comes before its descendants, and the list holds shared pointers, so nobody in it
    // dies while the broadcast runs.
    out.push_back(object);
    if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object))
        for (const auto& child : container->children()) collectSubtree(child, out);
}

// One event object serves everyone: dispatchEvent clears its stop flags each time, so a listener
// that stops it silences only its own object's dispatch.
void broadcast(const std::shared_ptr<DisplayObject>& object, Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> everyone;
    collectSubtree(object, everyone);
    for (const auto& each : everyone) each->dispatchEvent(event);
}

}

DisplayObjectContainer::~DisplayObjectContainer() = default;

void DisplayObjectContainer::checkIndex(int index, int size) const {
    // An index equal to size passes, as insertion at the end needs. Callers that need an existing
    // child pass numChildren() - 1, which is -1 for an empty list and so rejects index 0 too.
    if (index < 0 || index > size) throw std::out_of_range("child index out of range");
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("cannot add a null child");
    auto self = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
    if (child->parent() == self) {
        checkIndex(index, numChildren());
        // For a child that is already here, the index after the last one means the last place:
        // with 3 children, 3 becomes 2. Only the order changes, and no added events are sent.
        setChildIndex(child, std::min(index, numChildren() - 1));
        return child;
    }
    // A cycle would make every walk up the parents endless.
    if (auto asContainer = std::dynamic_pointer_cast<DisplayObjectContainer>(child); asContainer && asContainer->contains(this))
        throw std::invalid_argument("cannot add a container to itself or its descendant");
    // Checked before the child leaves its old parent, so a bad index leaves the tree as it was.
    checkIndex(index, numChildren());
    child->removeFromParent();
    // Removed listeners have just run and may have shortened this list, so the index is limited
    // once more.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, child);
    // The parent must be set before the redraw request and the added event, since both travel up
    // through it.
    child->setParent(self);
    ++s_treeVersion;
    child->setRequiresRedraw();
    child->dispatchEventWith(Event::ADDED, true);
    if (stage()) {
        Event onStage(Event::ADDED_TO_STAGE);
        broadcast(child, onStage);
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose) {
    int index = getChildIndex(child.get());
    return index < 0 ? nullptr : removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    checkIndex(index, numChildren() - 1);
    // Holds the child, since erasing it from the list may drop the last other reference.
    auto child = _children[index];
    detach(child, dispose);
    return child;
}

void DisplayObjectContainer::detach(std::shared_ptr<DisplayObject> child, bool dispose) {
    // Sent while the child is still linked, so the event bubbles to this container and its
    // ancestors.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) {
        Event offStage(Event::REMOVED_FROM_STAGE);
        broadcast(child, offStage);
    }
    // Listeners may have moved the child already.
    if (auto it = std::find(_children.begin(), _children.end(), child); it != _children.end()) {
        if (child->visible()) setRequiresRedraw();
        ++s_treeVersion;
        _children.erase(it);
        child->setParent(nullptr);
    }
    // Comes last because dispose removes the child's listeners, which must still hear the removed
    // events above.
    if (dispose) child->dispose();
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!_children.empty()) detach(_children.back(), dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, numChildren() - 1);
    return _children[index];
}

// When several children share a name, the first in drawing order is returned.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c->name() == name; });
    return it == _children.end() ? nullptr : *it;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
    return it == _children.end() ? -1 : static_cast<int>(it - _children.begin());
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) throw std::invalid_argument("not a child of this container");
    checkIndex(index, numChildren() - 1);
    if (index == from) return;
    ++s_treeVersion;
    setRequiresRedraw();
    auto first = _children.begin();
    // Shifts the children in between by one place. In A B C D, moving index 3 to 1 gives A D B C,
    // and moving index 0 to 2 gives B C A D.
    if (index < from) std::rotate(first + index, first + from, first + from + 1);
    else std::rotate(first + from, first + from + 1, first + index + 1);
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b) {
    int i = getChildIndex(a.get()), j = getChildIndex(b.get());
    if (i < 0 || j < 0) throw std::invalid_argument("not a child of this container");
    if (i == j) return;
    ++s_treeVersion;
    setRequiresRedraw();
    std::swap(_children[i], _children[j]);
}

// Climbs from the object instead of searching the subtree, so the cost is the depth of the tree.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    if (!object) return false;
    if (object == this) return true;
    for (auto up = object->parent(); up; up = up->parent())
        if (up.get() == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::bounds(const DisplayObject* targetSpace) const {
    if (_children.empty()) return DisplayObject::bounds(targetSpace);
    // Starts from a real child's box, so that this container's own origin does not stretch the
    // result.
    Rectangle result = _children.front()->bounds(targetSpace);
    for (auto it = _children.begin() + 1; it != _children.end(); ++it) result = result.unite((*it)->bounds(targetSpace));
    // The clip is in own coordinates and has to be brought into targetSpace before the two can be
    // intersected.
    if (_clipRect) result = result.intersection(getTransformationMatrix(targetSpace).transformBounds(*_clipRect));
    return result;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTest(const Point& local) {
    if (!visible() || !touchable()) return nullptr;
    if (_clipRect && !_clipRect->contains(local)) return nullptr;
    // Walks from the top child down, so the one drawn last wins. The container never returns
    // itself: a point between its children gives null.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        Matrix m = (*it)->transformationMatrix();
        // A child scaled to zero has no inverse matrix to bring the point into its space.
        if (m.isSingular()) continue;
        if (auto hit = (*it)->hitTest(m.inverted().transform(local))) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(detail::Painter& painter) {
    if (_clipRect) painter.pushClipRect(*_clipRect);
    if (!painter.clippedAway()) {
        for (const auto& child : _children) {
            // Comes before the visibility test, so the painter is told of hidden children as well.
            painter.visit(*child);
            if (!child->hasVisibleArea()) continue;
            painter.pushState();
            painter.prepareFor(*child);
            // A filter takes over the drawing of its child and decides itself how the content is
            // rendered.
            if (child->filter()) child->filter()->draw(*child, painter);
            else child->render(painter);
            painter.popState();
        }
    }
    if (_clipRect) painter.popClipRect();
}

void DisplayObjectContainer::dispose() {
    if (!_children.empty()) setRequiresRedraw();
    // Children may take themselves off this list while they are disposed, so walk a copy.
    std::vector<std::shared_ptr<DisplayObject>> children = std::move(_children);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _children.clear();
    ++s_treeVersion;
    for (const auto& child : children) {
        // Unlinked first, so a child that calls removeFromParent while being disposed finds no
        // parent. No removed events are sent on this path.
        child->setParent(nullptr);
        child->dispose();
    }
    DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(Event& event) { broadcast(shared_from_this(), event); }

}
