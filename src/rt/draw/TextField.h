#pragma once
#include <memory>
#include <string>
#include <vector>
#include "rt/draw/DisplayObject.h"
#include "rt/draw/TextFormat.h"
#include "rt/draw/TextRun.h"

namespace rt::draw {

namespace detail {
class TextLayout;
}

// A native text field: plain or HTML-subset text laid out with pango, inside a 2 px gutter.
// Measurement and drawing use the same layout, so the sizes it reports are what it draws.
class TextField : public DisplayObject {
public:
    enum class AutoSize { None, Left, Center, Right };

    TextField();
    ~TextField() override;

    // Plain text: shown literally, "\n" or "\r" starts a new paragraph.
    std::string text() const { return _text; }
    void setText(const std::string& text);
    void appendText(const std::string& text);
    // The HTML subset: <p align="left|center|right|justify">, <font face size color="#rrggbb">,
    // <b>, <i>, <u>, <br>, <textformat leading indent leftmargin rightmargin>, and the entities &amp; &lt; &gt; &quot; &apos; &nbsp; &#n; &#xh;.
    // Unknown tags are dropped; a "<" that opens no tag is text.
    std::string htmlText() const;
    void setHtmlText(const std::string& html);

    // Applies to text set afterwards.
    const TextFormat& defaultTextFormat() const { return _defaultFormat; }
    void setDefaultTextFormat(const TextFormat& format);
    // Applies to characters [begin, end) of the current text (code points); -1 means all.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The format of the character at index (the default format when the text is empty).
    TextFormat getTextFormat(int index = 0) const;

    // The field's own size; width() and height() give it as laid out on the parent.
    double fieldWidth() const { return _width; }
    double fieldHeight() const { return _height; }
    void setWidth(double w);
    void setHeight(double h);

    // Line breaks in the text always show; multiline only says whether typing may add them.
    bool multiline() const { return _multiline; }
    void setMultiline(bool on);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool on);
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize mode);
    bool embedFonts() const { return _embedFonts; }     // kept for callers; our fonts are always the registered files
    void setEmbedFonts(bool on) { _embedFonts = on; }

    // An input field: the owner feeds it the user's typing; maxChars 0 means no limit.
    bool editable() const { return _editable; }
    void setEditable(bool on) { _editable = on; }
    int maxChars() const { return _maxChars; }
    void setMaxChars(int n) { _maxChars = n < 0 ? 0 : n; }
    bool selectable() const { return _selectable; }
    void setSelectable(bool on) { _selectable = on; }
    // Typing into an editable field: appends what fits under maxChars (line breaks only when
    // multiline) or removes the last character. Ignored when the field is not editable.
    void typeText(const std::string& typed);
    void deleteBackward();

    bool border() const { return _border; }
    void setBorder(bool on) { _border = on; }
    uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(uint32_t rgb) { _borderColor = rgb; }
    bool background() const { return _background; }
    void setBackground(bool on) { _background = on; }
    uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(uint32_t rgb) { _backgroundColor = rgb; }

    double textWidth() const;    // widest line, margins included, gutter excluded
    double textHeight() const;
    int numLines() const;

    static constexpr double GUTTER = 2;

    Rectangle getBounds() const override { return {0, 0, _width, _height}; }

protected:
    void paint(const detail::Canvas& canvas) const override;

private:
    void replaceContent(std::string text, std::vector<TextRun> runs);
    void relayout();
    double wrapWidth() const;

    std::string _text;
    std::vector<TextRun> _runs;   // cover _text in order, fully resolved over the default format
    TextFormat _defaultFormat;
    std::unique_ptr<detail::TextLayout> _layout;
    double _width = 100;
    double _height = 100;
    bool _multiline = false;
    bool _wordWrap = false;
    AutoSize _autoSize = AutoSize::None;
    bool _embedFonts = false;
    bool _editable = false;
    int _maxChars = 0;
    bool _selectable = true;
    bool _border = false;
    uint32_t _borderColor = 0x000000;
    bool _background = false;
    uint32_t _backgroundColor = 0xFFFFFF;
};

}
