#pragma once
#include <memory>
#include <vector>
#include "rt/draw/DisplayObject.h"
#include "rt/draw/Graphics.h"

namespace rt::draw {

// A display object with its own drawing and an ordered list of children drawn over it,
// the first child lowest.
class Sprite : public DisplayObject {
public:
    Sprite() = default;
    ~Sprite() override;

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }

    // Adding a child that has another parent moves it here; throws on null or on
    // this sprite or one of its ancestors.
    void addChild(std::shared_ptr<DisplayObject> child);
    void addChildAt(std::shared_ptr<DisplayObject> child, int index);   // index clamped to 0..numChildren
    void removeChild(const std::shared_ptr<DisplayObject>& child);      // ignored when not a child
    void removeChildren();
    int numChildren() const { return int(_children.size()); }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;          // null outside the list
    bool contains(const DisplayObject* child) const;

    Rectangle getBounds() const override;

protected:
    void paint(const detail::Canvas& canvas) const override;

private:
    void detach(DisplayObject& child);

    Graphics _graphics;
    std::vector<std::shared_ptr<DisplayObject>> _children;
};

}
