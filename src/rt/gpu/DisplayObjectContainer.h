#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "rt/gpu/DisplayObject.h"

namespace rt::gpu {

// A display object holding an ordered list of children, drawn first to last (last on top).
// It may clip its children to a rectangle in its own coordinates.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Adding a child that has another parent moves it here. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);   // throws std::out_of_range
    // Children that are not ours are ignored; returns the removed child or null.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);                // throws std::out_of_range
    void removeChildren(bool dispose = false);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;                                 // throws std::out_of_range
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;               // null when none
    int getChildIndex(const DisplayObject* child) const;                                        // -1 when not a child
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const { return getChildIndex(child.get()); }
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);                 // throws std::out_of_range
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    int numChildren() const { return static_cast<int>(_children.size()); }
    bool contains(const DisplayObject* object) const;                                           // itself or any descendant
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // Children show and take touches only inside this rectangle (own coordinates); nullopt: no clip.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rect) { assignShown(_clipRect, rect); }

    Rectangle bounds(const DisplayObject* targetSpace) const override;
    std::shared_ptr<DisplayObject> hitTest(const Point& local) override;
    void render(detail::Painter& painter) override;
    void dispose() override;

    // Sends an event to this object and every descendant (added to stage, removed from stage).
    void broadcastEvent(Event& event);

    // Changes whenever any container gains, loses or reorders a child.
    static uint64_t treeVersion() { return s_treeVersion; }

private:
    void checkIndex(int index, int size) const;
    void detach(std::shared_ptr<DisplayObject> child, bool dispose);   // by value: the list may hold the last reference
    std::vector<std::shared_ptr<DisplayObject>> _children;
    std::optional<Rectangle> _clipRect;
    static inline uint64_t s_treeVersion = 0;
};

}
