#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "rt/gpu/BlendMode.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Matrix.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"

namespace rt::gpu {

class DisplayObjectContainer;
class Filter;
class Stage;
namespace detail {
class Painter;
}

// A node of the scene graph. Nodes are held by std::shared_ptr (make them with std::make_shared);
// a parent owns its children and each child knows its parent only weakly.
// The property setters are virtual so that subclasses can react to tweens and layout.
// Every setter that changes what shows asks the stage for a redraw (see setRequiresRedraw), so
// a frame in which nothing changed draws nothing.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    // --- transform, in the parent's coordinates ---
    double x() const { return _x; }
    virtual void setX(double value) { assignShown(_x, value); }
    double y() const { return _y; }
    virtual void setY(double value) { assignShown(_y, value); }
    double pivotX() const { return _pivotX; }
    virtual void setPivotX(double value) { assignShown(_pivotX, value); }
    double pivotY() const { return _pivotY; }
    virtual void setPivotY(double value) { assignShown(_pivotY, value); }
    double scaleX() const { return _scaleX; }
    virtual void setScaleX(double value) { assignShown(_scaleX, value); }
    double scaleY() const { return _scaleY; }
    virtual void setScaleY(double value) { assignShown(_scaleY, value); }
    double rotation() const { return _rotation; }            // radians, clockwise on screen
    virtual void setRotation(double radians);                 // normalised to -pi..pi
    double alpha() const { return _alpha; }
    virtual void setAlpha(double value);                      // clamped to 0..1

    // Size of the bounds in the parent's space; the setters change the scale to reach it.
    double width() const;
    virtual void setWidth(double value);
    double height() const;
    virtual void setHeight(double value);

    bool visible() const { return _visible; }
    virtual void setVisible(bool value);
    bool touchable() const { return _touchable; }
    virtual void setTouchable(bool value) { _touchable = value; }
    const std::string& name() const { return _name; }
    void setName(std::string value) { _name = std::move(value); }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode) { assignShown(_blendMode, mode); }
    const std::shared_ptr<Filter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<Filter> filter);

    // --- tree ---
    std::shared_ptr<DisplayObjectContainer> parent() const { return _parent.lock(); }
    std::shared_ptr<DisplayObject> base();                   // the topmost ancestor (this when unparented)
    std::shared_ptr<Stage> stage();                          // the stage this object is on, or null
    void removeFromParent(bool dispose = false);

    // --- geometry ---
    Matrix transformationMatrix() const;                      // own space to the parent's
    // Own space to targetSpace's; null means the root's (the stage's) space.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Box of the content in targetSpace's coordinates (null: the root's).
    virtual Rectangle bounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The object under a point in its own coordinates: itself, a descendant, or null.
    // Invisible and untouchable objects are never hit.
    virtual std::shared_ptr<DisplayObject> hitTest(const Point& local);

    // Draws the content; the painter's state already holds this object's transform and alpha.
    virtual void render(detail::Painter& painter);

    // Removes every listener; containers dispose their children too. Textures are not freed.
    virtual void dispose();

    // True when something of this object would be drawn.
    bool hasVisibleArea() const { return _visible && _alpha > 0 && _scaleX != 0 && _scaleY != 0; }

    // Something of this object that shows has changed: the stage it is on draws the next frame.
    // A hidden object asks nothing, as showing it again is itself a change; off the stage the
    // request goes nowhere. Subclasses call it from setters of their own look.
    void setRequiresRedraw();
    // For a piece that an owner draws as its own look rather than as a child (a button's
    // caption): the piece's changes ask the owner for the redraw. The owner outlives the piece.
    void setDrawnBy(DisplayObject* owner) { _drawnBy = owner; }

    // Each change of an object's own look is stamped with the drawing round it falls in, so that
    // what draws the stage can tell which objects changed since the last frame and which keep
    // changing. A round closes when a frame is drawn; stamps of 0 mean never.
    uint64_t changedIn() const { return _changedIn; }
    uint64_t changedBefore() const { return _changedBefore; }   // the round of the change before
    // Closes the current round and returns it: changes stamped with it are the frame's news.
    static uint64_t closeRedrawRound() { return s_redrawRound++; }

protected:
    // Sets a property that shows, asking for a redraw only when the value really changed, so
    // code that sets the same value every frame keeps a still picture still.
    template <typename T>
    void assignShown(T& field, const T& value) {
        if (field == value) return;
        field = value;
        setRequiresRedraw();
    }
    // Hands a redraw request to whatever draws this object, whatever its own visibility.
    virtual void passRedrawUp();
    void collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>& chain) override;
    // A child's look changed: the request goes on up while this object shows.
    void childRequiresRedraw() {
        if (_visible) passRedrawUp();
    }
    std::shared_ptr<const void> retainForDispatch() const override { return weak_from_this().lock(); }
    // Whether a point in own coordinates lies on the content (used by the default hit test).
    virtual bool hitsContent(const Point& local) const;

private:
    friend class DisplayObjectContainer;
    void setParent(const std::shared_ptr<DisplayObjectContainer>& parent);

    double _x = 0, _y = 0, _pivotX = 0, _pivotY = 0;
    double _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    std::string _name;
    BlendMode _blendMode = BlendMode::Auto;
    std::shared_ptr<Filter> _filter;
    std::weak_ptr<DisplayObjectContainer> _parent;
    DisplayObject* _drawnBy = nullptr;
    uint64_t _changedIn = 0;
    uint64_t _changedBefore = 0;
    static inline uint64_t s_redrawRound = 1;
    void stampChange();
};

}
