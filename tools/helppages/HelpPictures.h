#pragma once
#include "HelpTexts.h"
#include "rt/draw/BitmapData.h"

namespace helppages {

// The pictures the help pages show: the close button, the four suit marks, the Joker card, and
// the picture of the table and toolbar with its labels in the page's language.
class HelpPictures {
public:
    static rt::draw::BitmapData close();
    static rt::draw::BitmapData suit(int mark);
    static rt::draw::BitmapData joker();
    static rt::draw::BitmapData overview(const HelpTexts& texts);
};

}
