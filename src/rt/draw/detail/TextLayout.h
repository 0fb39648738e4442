#pragma once
#include <string>
#include <vector>
#include "rt/draw/TextRun.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace rt::draw::detail {

// The pango layout of a text field's content: one layout per paragraph, stacked, each with its
// own alignment, margins, indent and leading. Both measuring and drawing read it.
class TextLayout {
public:
    TextLayout() = default;
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // wrapWidth <= 0: lines break only at "\n" and "\r".
    void build(const std::string& text, const std::vector<TextRun>& runs, double wrapWidth);

    double textWidth() const { return _textWidth; }
    double textHeight() const { return _textHeight; }
    int numLines() const { return _numLines; }

    // Draws the paragraphs with their top-left at (left, top) in a box boxWidth wide.
    void draw(cairo_t* cr, double left, double top, double boxWidth) const;

private:
    struct Paragraph {
        PangoLayout* layout = nullptr;
        TextFormat format;
        double y = 0;
        double width = 0;    // widest line, margins included
        double height = 0;
    };

    void clear();
    Paragraph makeParagraph(const std::string& text, size_t begin, size_t end, const std::vector<TextRun>& runs,
                            double wrapWidth) const;

    std::vector<Paragraph> _paragraphs;
    bool _wrapped = false;
    double _textWidth = 0;
    double _textHeight = 0;
    int _numLines = 0;
};

}
