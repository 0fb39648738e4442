/*
 * Makes auto-sized text fields and places them by a chosen point of their measured box. Callers
 * that need the field's size for further layout use make and position it themselves; the others
 * use put.
 */
#include "TextStamp.h"

namespace helppages {

std::shared_ptr<rt::draw::TextField> TextStamp::make(const std::string& text, const std::string& font, double size,
                                                      uint32_t colour, bool bold) {
    auto field = std::make_shared<rt::draw::TextField>();
    field->setDefaultTextFormat(rt::draw::TextFormat(font, size, colour, bold));
    field->setAutoSize(rt::draw::TextField::AutoSize::Left);
    field->setText(text);
    return field;
}

void TextStamp::put(rt::draw::Sprite& parent, const std::string& text, double x, double y, Anchor anchor,
                    const std::string& font, double size, uint32_t colour, bool bold) {
    auto field = make(text, font, size, colour, bold);
    // The size is known only once the text is set. A 40 by 20 field centred on (50, 30) gets its
    // corner at (30, 20).
    double w = field->width(), h = field->height();
    switch (anchor) {
    case Anchor::TopLeft: field->setX(x); field->setY(y); break;
    case Anchor::Top: field->setX(x - w / 2); field->setY(y); break;
    case Anchor::Centre: field->setX(x - w / 2); field->setY(y - h / 2); break;
    }
    parent.addChild(field);
}

}
