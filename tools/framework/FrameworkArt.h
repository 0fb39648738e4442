#pragma once
#include "rt/draw/BitmapData.h"

namespace framework {

// The framework's embedded pictures.
class FrameworkArt {
public:
    // The message box's and balloon's "tap to go on" cursor: a small downward arrowhead.
    static rt::draw::BitmapData messageCursor();
    // The miss caption's picture: "GAME OVER" in heavy red letters with a dark rim and a warm glow,
    // narrow enough for the smallest phone screen.
    static rt::draw::BitmapData gameOver();
};

}
