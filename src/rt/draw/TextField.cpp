/*
 * Holds UTF-8 text with formatted runs over byte ranges, and rebuilds the layout after a change to
 * the text, its runs or its measurements, so that measuring and painting read a finished layout.
 * Whole-content changes go through replaceContent, which stores text and runs together before
 * relayout; setTextFormat edits the runs in place. Under auto size, relayout also changes the
 * field's size and may move it. Character indexes count code points and are turned into byte
 * offsets before they touch a run.
 */
#include "rt/draw/TextField.h"
#include "rt/draw/detail/Canvas.h"
#include <algorithm>
#include <cairo.h>
#include "rt/draw/HtmlParser.h"
#include "rt/draw/detail/TextLayout.h"

namespace rt::draw {

namespace {

// The byte offset of code point index cp in UTF-8 text (the text's end when past it).
size_t byteOffset(const std::string& text, int cp) {
    size_t i = 0;
    for (int n = 0; n < cp && i < text.size(); ++n) {
        // Steps over the lead byte, then its continuation bytes (10xxxxxx): in "é1", index 1 is
        // byte 2.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Splits the run holding byte offset at so that a run boundary falls there.
void splitAt(std::vector<TextRun>& runs, size_t at) {
    for (size_t i = 0; i < runs.size(); ++i) {
        // An offset already on a boundary needs no split. Otherwise a run 0..10 split at 4 becomes
        // 0..4 and 4..10, both with the same format.
        if (runs[i].begin < at && at < runs[i].end) {
            TextRun tail = runs[i];
            tail.begin = at;
            runs[i].end = at;
            runs.insert(runs.begin() + long(i) + 1, tail);
            return;
        }
    }
}

size_t codePoints(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void setSource(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

}

TextField::TextField() : _defaultFormat(TextFormat::defaults()), _layout(std::make_unique<detail::TextLayout>()) {
    relayout();
}

// Defined here, where TextLayout is complete, because the header only declares it and unique_ptr
// needs the full type to delete it.
TextField::~TextField() = default;

void TextField::replaceContent(std::string text, std::vector<TextRun> runs) {
    _text = std::move(text);
    _runs = std::move(runs);
    relayout();
}

void TextField::setText(const std::string& text) { replaceContent(text, {{0, text.size(), _defaultFormat}}); }

void TextField::appendText(const std::string& text) {
    // New text continues the format of the last run, which may differ from the default format.
    TextFormat f = _runs.empty() ? _defaultFormat : _runs.back().format;
    size_t begin = _text.size();
    std::vector<TextRun> runs = _runs;
    runs.push_back({begin, begin + text.size(), f});
    replaceContent(_text + text, std::move(runs));
}

void TextField::typeText(const std::string& typed) {
    if (!_editable) return;
    std::string accepted;
    for (char c : typed) {
        // Testing single bytes is sound in UTF-8, as the bytes of a multi-byte character are all
        // 0x80 or above.
        if ((c == '\n' || c == '\r') && !_multiline) continue;
        accepted += c;
    }
    if (_maxChars > 0) {
        // With a limit of 5 and 3 characters present, room is 2; text already at or over the limit
        // leaves 0. The cut falls between code points, and byteOffset stops at the end, so resize
        // cannot lengthen the string.
        size_t room = _maxChars > int(codePoints(_text)) ? size_t(_maxChars) - codePoints(_text) : 0;
        accepted.resize(byteOffset(accepted, int(room)));
    }
    if (!accepted.empty()) appendText(accepted);
}

void TextField::deleteBackward() {
    if (!_editable || _text.empty()) return;
    // Removes one whole code point: "aé" is 3 bytes and 2 code points, so the cut is at byte 1.
    size_t cut = byteOffset(_text, int(codePoints(_text)) - 1);
    std::vector<TextRun> runs;
    for (TextRun r : _runs) {
        r.end = std::min(r.end, cut);
        // Runs emptied by the cut are dropped; once no run is left, appendText falls back to the
        // default format.
        if (r.begin < r.end) runs.push_back(r);
    }
    replaceContent(_text.substr(0, cut), std::move(runs));
}

std::string TextField::htmlText() const { return HtmlParser::write(_text, _runs); }

void TextField::setHtmlText(const std::string& html) {
    HtmlParser::Result r = HtmlParser::parse(html, _defaultFormat);
    replaceContent(std::move(r.text), std::move(r.runs));
}

// Starts from defaults() and not from the current format, so nothing set by an earlier call
// carries over.
void TextField::setDefaultTextFormat(const TextFormat& format) { _defaultFormat = TextFormat::defaults().overlaid(format); }

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    size_t b = begin < 0 ? 0 : byteOffset(_text, begin);
    size_t e = end < 0 ? _text.size() : byteOffset(_text, end);
    // So (2, -1) formats only character 2, (-1, 3) the first three and (-1, -1) the whole text.
    if (begin >= 0 && end < 0) e = byteOffset(_text, begin + 1);   // one character, as with a lone index
    if (e <= b) return;
    // After both splits a run lies either wholly inside the range or wholly outside it, so the
    // loop can restyle whole runs.
    splitAt(_runs, b);
    splitAt(_runs, e);
    for (TextRun& r : _runs) {
        if (r.begin >= b && r.end <= e) r.format = r.format.overlaid(format);
    }
    relayout();
}

TextFormat TextField::getTextFormat(int index) const {
    size_t at = byteOffset(_text, std::max(0, index));
    for (const TextRun& r : _runs) {
        if (r.begin <= at && at < r.end) return r.format;
    }
    // An index past the end takes the last run's format.
    return _runs.empty() ? _defaultFormat : _runs.back().format;
}

void TextField::setWidth(double w) {
    _width = std::max(0.0, w);
    relayout();
}

void TextField::setHeight(double h) {
    _height = std::max(0.0, h);
    relayout();
}

void TextField::setMultiline(bool on) {
    _multiline = on;
    relayout();
}

void TextField::setWordWrap(bool on) {
    _wordWrap = on;
    relayout();
}

void TextField::setAutoSize(AutoSize mode) {
    _autoSize = mode;
    relayout();
}

// Zero stands for no wrapping, so a wrapped field narrower than its gutters passes at least 1.
double TextField::wrapWidth() const { return _wordWrap ? std::max(1.0, _width - 2 * GUTTER) : 0; }

void TextField::relayout() {
    // Built first, because the auto size below reads the new measurements.
    _layout->build(_text, _runs, wrapWidth());
    if (_autoSize == AutoSize::None) return;
    bool empty = _text.empty();
    _height = empty ? 0 : _layout->textHeight() + 2 * GUTTER;
    // A wrapped field keeps its width, which decides the line breaks; only its height follows the
    // text.
    if (_wordWrap) return;
    double w = empty ? 0 : _layout->textWidth() + 2 * GUTTER;
    // The anchor stays put: the left edge, the centre or the right edge.
    if (_autoSize == AutoSize::Center) setX(x() + (_width - w) / 2);
    // _width must still hold the old value here: shrinking from 100 to 60 moves x by 40, or by 20
    // for Center.
    if (_autoSize == AutoSize::Right) setX(x() + (_width - w));
    _width = w;
}

double TextField::textWidth() const { return _layout->textWidth(); }
double TextField::textHeight() const { return _layout->textHeight(); }
int TextField::numLines() const { return _layout->numLines(); }

void TextField::paint(const detail::Canvas& canvas) const {
    if (_width <= 0 || _height <= 0) return;
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, _width, _height);
    // Text that overflows the field is cut off at its edges; the save and restore around it keep
    // the clip from reaching later drawing.
    cairo_clip(cr);
    if (_background) {
        setSource(cr, _backgroundColor);
        cairo_paint(cr);
    }
    _layout->draw(cr, GUTTER, GUTTER, _width - 2 * GUTTER);
    if (_border) {
        setSource(cr, _borderColor);
        cairo_set_line_width(cr, 1);
        // A stroke is centred on its path, so the half-unit inset keeps the whole line inside the
        // clip: at width 100 the right edge covers 99 to 100.
        cairo_rectangle(cr, 0.5, 0.5, _width - 1, _height - 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}
