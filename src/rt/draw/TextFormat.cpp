/*
 * Formats are layered through optional fields: overlaid copies the lower format and lets each
 * field set in the upper one win, while defaults supplies a bottom layer with no field left unset.
 */
#include "rt/draw/TextFormat.h"

namespace rt::draw {

TextFormat::TextFormat(std::string font, double size, uint32_t color, bool bold, bool italic, bool underline)
    : font(std::move(font)), size(size), color(color), bold(bold), italic(italic), underline(underline) {}

TextFormat TextFormat::overlaid(const TextFormat& o) const {
    TextFormat r = *this;
    // The test asks whether the optional holds a value, not what that value is, so bold false laid
    // over bold true gives false.
    auto take = [](auto& field, const auto& value) { if (value) field = value; };
    take(r.font, o.font);
    take(r.size, o.size);
    take(r.color, o.color);
    take(r.bold, o.bold);
    take(r.italic, o.italic);
    take(r.underline, o.underline);
    take(r.align, o.align);
    take(r.leading, o.leading);
    take(r.leftMargin, o.leftMargin);
    take(r.rightMargin, o.rightMargin);
    take(r.indent, o.indent);
    take(r.letterSpacing, o.letterSpacing);
    return r;
}

TextFormat TextFormat::defaults() {
    TextFormat f("_sans", 12, 0x000000);
    f.align = Align::Left;
    f.leading = 0;
    f.leftMargin = 0;
    f.rightMargin = 0;
    f.indent = 0;
    f.letterSpacing = 0;
    return f;
}

}
