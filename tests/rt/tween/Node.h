#pragma once

// A stand-in for a display object: the member names the tween helpers look for.
struct Node {
    virtual ~Node() = default;
    double x() const { return _x; }
    void setX(double v) { _x = v; }
    double y() const { return _y; }
    void setY(double v) { _y = v; }
    double scaleX() const { return _scaleX; }
    void setScaleX(double v) { _scaleX = v; }
    double scaleY() const { return _scaleY; }
    void setScaleY(double v) { _scaleY = v; }
    double alpha() const { return _alpha; }
    virtual void setAlpha(double v) { _alpha = v; }
    double rotation() const { return _rotation; }
    void setRotation(double v) { _rotation = v; }

    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _alpha = 1, _rotation = 0;
};
