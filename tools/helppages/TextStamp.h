#pragma once
#include <memory>
#include <string>

#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"

namespace helppages {

// A line of text placed by a point of its box, for the labels of the help pictures.
class TextStamp {
public:
    enum class Anchor { TopLeft, Top, Centre };

    static std::shared_ptr<rt::draw::TextField> make(const std::string& text, const std::string& font, double size,
                                                      uint32_t colour, bool bold = false);
    // Adds the text to `parent` with its anchor point at (x, y).
    static void put(rt::draw::Sprite& parent, const std::string& text, double x, double y, Anchor anchor,
                    const std::string& font, double size, uint32_t colour, bool bold = false);
};

}
