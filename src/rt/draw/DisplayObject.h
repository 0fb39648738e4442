#pragma once
#include <memory>
#include <vector>
#include "rt/draw/GlowFilter.h"
#include "rt/draw/Matrix.h"
#include "rt/draw/Rectangle.h"

namespace rt::draw {

class Sprite;
namespace detail {
struct Canvas;
}

// A node of the native display list: a position, scale, rotation and alpha on its parent, and
// content drawn in its own coordinates. Parents own their children through std::shared_ptr.
class DisplayObject {
public:
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double x) { _x = x; }
    void setY(double y) { _y = y; }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double s) { _scaleX = s; }
    void setScaleY(double s) { _scaleY = s; }
    double rotation() const { return _rotation; }             // degrees, clockwise
    void setRotation(double degrees) { _rotation = degrees; }
    double alpha() const { return _alpha; }
    void setAlpha(double a) { _alpha = a; }
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    const std::vector<GlowFilter>& filters() const { return _filters; }
    void setFilters(std::vector<GlowFilter> filters) { _filters = std::move(filters); }

    Sprite* parent() const { return _parent; }   // not owning; cleared when removed

    Matrix matrix() const;                         // own coordinates to the parent's
    Matrix concatenatedMatrix() const;             // own coordinates to the root's
    void localToGlobal(double& x, double& y) const;
    void globalToLocal(double& x, double& y) const;   // throws when a scale of 0 makes it undefined
    virtual Rectangle getBounds() const = 0;       // content bounds in own coordinates
    Rectangle boundsInParent() const;
    // Laid-out size on the parent: the bounds after scale and rotation, fractional.
    double width() const { return boundsInParent().width; }
    double height() const { return boundsInParent().height; }

    // Content in own coordinates with filters applied; no own transform or alpha.
    void renderContent(const detail::Canvas& canvas) const;
    // As a child renders on its parent: own transform, alpha and visibility applied.
    void renderInParent(const detail::Canvas& canvas) const;

protected:
    DisplayObject() = default;
    virtual void paint(const detail::Canvas& canvas) const = 0;

private:
    friend class Sprite;
    void paintFiltered(const detail::Canvas& canvas) const;

    double _x = 0;
    double _y = 0;
    double _scaleX = 1;
    double _scaleY = 1;
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    std::vector<GlowFilter> _filters;
    Sprite* _parent = nullptr;
};

}
