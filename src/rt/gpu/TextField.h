#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "rt/gpu/DisplayObject.h"

namespace rt::draw {
class TextField;
}

namespace rt::gpu {

class Texture;

// Text on the scene graph: a box of width × height in which the native text rasteriser lays
// out the text, shown as one texture. The texture is kept and made again only after a
// property has changed, on the next draw or size query. Untouched, the text is centred
// both ways in its box.
class TextField : public DisplayObject {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };
    // Which sides of the box follow the text; a box that follows the text's width does not wrap.
    enum class AutoSize { None, Horizontal, Vertical, BothDirections };

    TextField(double width, double height, std::string text = "", std::string fontName = "Verdana",
              double fontSize = 12, uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    // When on, the text is read as the native text field's HTML subset (<font>, <b>, <br> ...).
    bool isHtmlText() const { return _html; }
    void setIsHtmlText(bool on);
    const std::string& fontName() const { return _fontName; }
    void setFontName(const std::string& name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb);
    bool bold() const { return _bold; }
    void setBold(bool on);
    bool italic() const { return _italic; }
    void setItalic(bool on);
    HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign align);
    // Shrinks the font, a pixel at a time, until the text fits the box (boxes that do not auto-size).
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool on);
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize mode);
    // A one-pixel outline of the box in the text colour.
    bool border() const { return _border; }
    void setBorder(bool on);

    // The box, unscaled; these set it rather than scaling the field.
    double boxWidth() const;
    double boxHeight() const;
    void setWidth(double value) override;
    void setHeight(double value) override;

    // Where the text itself lies within the box, in own coordinates.
    Rectangle textBounds() const;
    // What is drawn: null while there is nothing to show.
    const std::shared_ptr<Texture>& texture() const;

    Rectangle bounds(const DisplayObject* targetSpace) const override;
    void render(detail::Painter& painter) override;
    void dispose() override;

private:
    template <typename T> void change(T& field, const T& value);
    void redraw() const;
    void layOut(rt::draw::TextField& native) const;
    void fitFont(rt::draw::TextField& native) const;
    void setContent(rt::draw::TextField& native, double fontSize) const;
    void compose(const rt::draw::TextField& native, int top) const;

    std::string _text;
    bool _html = false;
    std::string _fontName;
    double _fontSize;
    uint32_t _color;
    bool _bold;
    bool _italic = false;
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Center;
    bool _autoScale = false;
    AutoSize _autoSize = AutoSize::None;
    bool _border = false;

    // The box and the picture follow the properties lazily.
    mutable double _width;
    mutable double _height;
    mutable bool _dirty = true;
    mutable std::shared_ptr<Texture> _texture;
    mutable Rectangle _textBounds;
};

}
