#pragma once
#include <array>

#include "AtlasArt.h"
#include "HelpTexts.h"
#include "rt/draw/BitmapData.h"

namespace helppages {

// The pictures the help pages show: the close button, the four suit marks, the Joker card, and
// the picture of the table and toolbar with its labels in the page's language. The cards, the
// suits and the buttons are the game's own atlas art: the table's cards from the small atlas,
// the rest from the large one, each pixel for pixel.
class HelpPictures {
public:
    // The toolbar's buttons in the game's order, as the atlas names them.
    static constexpr std::array<const char*, 6> TOOLBAR_BUTTONS = {"toolbtn_joker", "toolbtn_undo", "toolbtn_hint",
                                                                   "toolbtn_new",   "toolbtn_menu", "toolbtn_setting"};

    HelpPictures(const AtlasArt& small, const AtlasArt& large) : _small(small), _large(large) {}

    static rt::draw::BitmapData close();
    rt::draw::BitmapData suit(int mark) const;
    rt::draw::BitmapData joker() const;
    rt::draw::BitmapData overview(const HelpTexts& texts) const;

private:
    const AtlasArt& _small;
    const AtlasArt& _large;
};

}
