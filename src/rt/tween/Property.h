#pragma once

namespace rt::tween {

// Display properties a tween can reach by name on any object with the matching member functions:
// x()/setX(double), y()/setY, scaleX()/setScaleX, scaleY()/setScaleY, alpha()/setAlpha,
// rotation()/setRotation.
enum class Property { X, Y, ScaleX, ScaleY, Alpha, Rotation };

}
