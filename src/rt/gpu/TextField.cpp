/*
 * Turns a text and its formatting into one texture the size of the box. Setters only store a value
 * and mark the field dirty; redraw() then does the work on the next size query, bounds call or
 * draw. It lays the text out in a temporary native field, takes over the measured size on the
 * sides that auto-size, works out where the text lies, and composes the bitmap. Queries that
 * depend on the layout must call redraw() first, or they would return values from before the last
 * change.
 */
#include "rt/gpu/TextField.h"

#include <algorithm>
#include <cmath>

#include "rt/draw/Rasterizer.h"
#include "rt/draw/TextField.h"
#include "rt/draw/TextFormat.h"
#include "rt/gpu/detail/Painter.h"
#include "rt/gpu/Texture.h"

namespace rt::gpu {

namespace {

constexpr double MIN_FONT_SIZE = 1;

rt::draw::TextFormat::Align paragraphAlign(TextField::HAlign align) {
    switch (align) {
    case TextField::HAlign::Left: return rt::draw::TextFormat::Align::Left;
    case TextField::HAlign::Right: return rt::draw::TextFormat::Align::Right;
    default: return rt::draw::TextFormat::Align::Center;
    }
}

void outline(rt::draw::BitmapData& bitmap, uint32_t argb) {
    int w = bitmap.width(), h = bitmap.height();
    for (int x = 0; x < w; ++x) {
        bitmap.setPixel32(x, 0, argb);
        bitmap.setPixel32(x, h - 1, argb);
    }
    for (int y = 0; y < h; ++y) {
        bitmap.setPixel32(0, y, argb);
        bitmap.setPixel32(w - 1, y, argb);
    }
}

}

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     uint32_t color, bool bold)
    : _text(std::move(text)),
      _fontName(std::move(fontName)),
      _fontSize(fontSize),
      _color(color & 0xFFFFFF),
      _bold(bold),
      _width(std::max(0.0, width)),
      _height(std::max(0.0, height)) {}

TextField::~TextField() = default;

// Setting an equal value costs nothing: the texture stays and no frame is asked for. The setters
// clean their input first, masking colours to 24 bits and raising negative sizes to 0, so the
// comparison is made with what would be stored.
template <typename T> void TextField::change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    _dirty = true;
    setRequiresRedraw();
}

void TextField::setText(const std::string& text) { change(_text, text); }
void TextField::setIsHtmlText(bool on) { change(_html, on); }
void TextField::setFontName(const std::string& name) { change(_fontName, name); }
void TextField::setFontSize(double size) { change(_fontSize, size); }
void TextField::setColor(uint32_t rgb) { change(_color, rgb & 0xFFFFFF); }
void TextField::setBold(bool on) { change(_bold, on); }
void TextField::setItalic(bool on) { change(_italic, on); }
void TextField::setHAlign(HAlign align) { change(_hAlign, align); }
void TextField::setVAlign(VAlign align) { change(_vAlign, align); }
void TextField::setAutoScale(bool on) { change(_autoScale, on); }
void TextField::setAutoSize(AutoSize mode) { change(_autoSize, mode); }
void TextField::setBorder(bool on) { change(_border, on); }
void TextField::setWidth(double value) { change(_width, std::max(0.0, value)); }
void TextField::setHeight(double value) { change(_height, std::max(0.0, value)); }

// The width may follow the text, so it is known only after the layout is up to date.
double TextField::boxWidth() const {
    redraw();
    return _width;
}

double TextField::boxHeight() const {
    redraw();
    return _height;
}

Rectangle TextField::textBounds() const {
    redraw();
    return _textBounds;
}

const std::shared_ptr<Texture>& TextField::texture() const {
    redraw();
    return _texture;
}

Rectangle TextField::bounds(const DisplayObject* targetSpace) const {
    redraw();
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, _width, _height});
}

void TextField::render(detail::Painter& painter) {
    redraw();
    if (!_texture) return;
    float w = static_cast<float>(_texture->width()), h = static_cast<float>(_texture->height());
    // White corners, because the text colour is already in the bitmap. The quad takes the
    // texture's size, which is the box cut down to whole pixels.
    const Vertex corners[4] = {{0, 0, 0xFFFFFFFF, 0, 0}, {w, 0, 0xFFFFFFFF, 1, 0},
                               {0, h, 0xFFFFFFFF, 0, 1}, {w, h, 0xFFFFFFFF, 1, 1}};
    painter.addQuad(_texture.get(), corners);
}

void TextField::dispose() {
    // The dirty flag is left alone, so a field that was up to date stays without a picture until a
    // property changes.
    _texture.reset();
    DisplayObject::dispose();
}

void TextField::redraw() const {
    if (!_dirty) return;
    _dirty = false;
    // Dropped before the new layout, so a box with nothing to show ends with a null texture
    // instead of the old picture.
    _texture.reset();

    rt::draw::TextField native;
    layOut(native);
    double gutter = rt::draw::TextField::GUTTER;
    bool followsWidth = _autoSize == AutoSize::Horizontal || _autoSize == AutoSize::BothDirections;
    bool followsHeight = _autoSize == AutoSize::Vertical || _autoSize == AutoSize::BothDirections;
    // The measured size replaces the one the caller set, rounded up so the text is not cut. It
    // also stays as the box size if auto-sizing is switched off later.
    if (followsWidth) _width = std::ceil(native.width());
    if (followsHeight) _height = std::ceil(native.height());

    double textTop = 0;
    // A box 100 high with a native field 40 high puts the text at 30 when centred and at 60 when
    // at the bottom. Text taller than its box gives a negative top: 40 in a box of 20 starts at
    // -10.
    if (_vAlign == VAlign::Center) textTop = std::round((_height - native.height()) / 2);
    if (_vAlign == VAlign::Bottom) textTop = std::round(_height - native.height());
    double textLeft = gutter;
    if (_hAlign == HAlign::Center) textLeft = (_width - native.textWidth()) / 2;
    if (_hAlign == HAlign::Right) textLeft = _width - gutter - native.textWidth();
    // The native height includes the gutter, so the glyphs begin one gutter below textTop. These
    // bounds are not cut to the box.
    _textBounds = {textLeft, textTop + gutter, native.textWidth(), native.textHeight()};
    compose(native, static_cast<int>(textTop));
}

// The native field keeps the box's width and takes the text's height, so the vertical
// alignment is ours to apply; without wrapping it takes the text's width as well.
void TextField::layOut(rt::draw::TextField& native) const {
    bool wraps = _autoSize == AutoSize::None || _autoSize == AutoSize::Vertical;
    native.setMultiline(true);
    native.setWordWrap(wraps);
    native.setWidth(_width);
    native.setAutoSize(rt::draw::TextField::AutoSize::Left);
    // The content goes in at full size first, since fitFont() begins by measuring what is already
    // there.
    setContent(native, _fontSize);
    if (_autoScale && _autoSize == AutoSize::None) fitFont(native);
}

void TextField::fitFont(rt::draw::TextField& native) const {
    double gutter = 2 * rt::draw::TextField::GUTTER;
    // Each pass measures the size now set and, if it is too big, sets the next smaller one. From
    // 12 it tries 12, 11 and so on down to 2; size 1 is set last and kept without a check, so very
    // long text may still be cut.
    for (double size = _fontSize; size > MIN_FONT_SIZE; --size) {
        bool fits = native.textHeight() + gutter <= _height && native.textWidth() + gutter <= _width;
        if (fits) return;
        setContent(native, size - 1);
    }
}

void TextField::setContent(rt::draw::TextField& native, double fontSize) const {
    rt::draw::TextFormat format(_fontName, fontSize, _color, _bold, _italic);
    format.align = paragraphAlign(_hAlign);
    native.setDefaultTextFormat(format);
    if (_html)
        native.setHtmlText(_text);
    else
        native.setText(_text);
}

// The picture is exactly the box: the text placed at its vertical position and cut at the edges.
void TextField::compose(const rt::draw::TextField& native, int top) const {
    int width = static_cast<int>(_width), height = static_cast<int>(_height);
    // Returning here leaves the texture null, so render() draws nothing. An empty text with a
    // border still needs its picture.
    if (width <= 0 || height <= 0 || (_text.empty() && !_border)) return;
    rt::draw::BitmapData box(width, height);
    rt::draw::BitmapData text = rt::draw::Rasterizer::rasterize(native);
    // With top at -10 the copy starts at text row 10, which lands on box row 0; it stops at the
    // box's last row or the text's last row, whichever comes first.
    for (int y = std::max(0, -top); y < text.height() && y + top < height; ++y) {
        const uint32_t* row = text.pixels() + static_cast<size_t>(y) * text.width();
        // The two bitmaps may differ in width, so each row is located by its own bitmap's width
        // and the copy is held to the narrower one.
        std::copy(row, row + std::min(text.width(), width), box.pixels() + static_cast<size_t>(y + top) * width);
    }
    // Drawn after the text, so the outline stays whole where text reaches the edge.
    if (_border) outline(box, 0xFF000000 | _color);
    _texture = Texture::fromBitmapData(std::move(box));
}

}
