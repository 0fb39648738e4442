/*
 * Turns text and its format runs into stacked pango layouts that are measured once and can then be
 * drawn repeatedly. build splits the text at line breaks, has makeParagraph shape and measure each
 * piece, and adds up the positions and totals that the getters return. draw only places the
 * finished layouts, so build must run again after the text, runs or wrap width change. Each stored
 * paragraph owns one layout reference, which clear releases.
 */
#include "rt/draw/detail/TextLayout.h"
#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>
#include "rt/draw/detail/FontRegistry.h"

namespace rt::draw::detail {

namespace {

// Pango measures in 1/1024 pixel, so 12 px is 12288 units.
int units(double px) { return int(std::lround(px * PANGO_SCALE)); }
double pixels(int u) { return double(u) / PANGO_SCALE; }
// Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and 0x80 becomes
// 0x8080.
guint16 channel16(uint32_t rgb, int shift) { return guint16(((rgb >> shift) & 255) * 257); }

// The range must be set before the insertion, because the list orders attributes by start index.
// The list takes ownership of the attribute.
void insert(PangoAttrList* list, PangoAttribute* a, guint begin, guint end) {
    a->start_index = begin;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

// The offsets are bytes within the paragraph, not within the whole text. Unset fields fall back to
// the same values as TextFormat::defaults.
void addRunAttributes(PangoAttrList* list, const TextFormat& f, guint b, guint e) {
    std::string family = FontRegistry::instance().family(f.font.value_or(""));
    insert(list, pango_attr_family_new(family.c_str()), b, e);
    insert(list, pango_attr_size_new_absolute(units(std::max(1.0, f.size.value_or(12)))), b, e);
    insert(list, pango_attr_weight_new(f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL), b, e);
    insert(list, pango_attr_style_new(f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL), b, e);
    if (f.underline.value_or(false)) insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b, e);
    uint32_t c = f.color.value_or(0);
    insert(list, pango_attr_foreground_new(channel16(c, 16), channel16(c, 8), channel16(c, 0)), b, e);
    if (double ls = f.letterSpacing.value_or(0); ls != 0) insert(list, pango_attr_letter_spacing_new(units(ls)), b, e);
}

// Describes the paragraph's base font. An empty paragraph has no run attributes, so this alone
// gives its line a height. The caller frees the result.
PangoFontDescription* description(const TextFormat& f) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, FontRegistry::instance().family(f.font.value_or("")).c_str());
    pango_font_description_set_absolute_size(d, units(std::max(1.0, f.size.value_or(12))));
    pango_font_description_set_weight(d, f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// The format of the paragraph starting at byte begin: that of its first character, or for an
// empty paragraph that of the line break before it.
const TextFormat& paragraphFormat(const std::vector<TextRun>& runs, size_t begin) {
    static const TextFormat fallback = TextFormat::defaults();
    const TextRun* found = nullptr;
    for (const TextRun& r : runs) {
        if (r.begin <= begin) found = &r;
        if (r.begin <= begin && begin < r.end) break;
    }
    return found ? found->format : (runs.empty() ? fallback : runs.front().format);
}

}

TextLayout::~TextLayout() { clear(); }

void TextLayout::clear() {
    for (Paragraph& p : _paragraphs) g_object_unref(p.layout);
    _paragraphs.clear();
}

TextLayout::Paragraph TextLayout::makeParagraph(const std::string& text, size_t begin, size_t end,
                                                const std::vector<TextRun>& runs, double wrapWidth) const {
    Paragraph p;
    // Layering over the defaults fills in every field, which is why the code here, in build and in
    // draw can dereference them unchecked.
    p.format = TextFormat::defaults().overlaid(paragraphFormat(runs, begin));
    const TextFormat& f = p.format;
    p.layout = pango_layout_new(FontRegistry::instance().context());
    PangoFontDescription* d = description(f);
    pango_layout_set_font_description(p.layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(p.layout, text.data() + begin, int(end - begin));
    PangoAttrList* list = pango_attr_list_new();
    for (const TextRun& r : runs) {
        // A run may cross paragraph borders, so it is clipped: run [2,9) in paragraph [5,12)
        // covers bytes 0 to 4 of the layout.
        size_t b = std::max(r.begin, begin), e = std::min(r.end, end);
        if (b < e) addRunAttributes(list, r.format, guint(b - begin), guint(e - begin));
    }
    pango_layout_set_attributes(p.layout, list);
    pango_attr_list_unref(list);
    double margins = *f.leftMargin + *f.rightMargin;
    pango_layout_set_indent(p.layout, units(*f.indent));
    pango_layout_set_spacing(p.layout, units(*f.leading));
    if (wrapWidth > 0) {
        // Margins wider than the box would give a negative width, which pango takes as no wrapping
        // at all.
        pango_layout_set_width(p.layout, units(std::max(1.0, wrapWidth - margins)));
        pango_layout_set_wrap(p.layout, PANGO_WRAP_WORD_CHAR);
        // Indexed by Align, so the order must follow the enum. Justify uses left alignment, which
        // decides where lines that are not stretched sit.
        static constexpr PangoAlignment aligns[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT, PANGO_ALIGN_LEFT};
        pango_layout_set_alignment(p.layout, aligns[int(*f.align)]);
        pango_layout_set_justify(p.layout, *f.align == TextFormat::Align::Justify);
    }
    int widest = 0;
    for (GSList* l = pango_layout_get_lines_readonly(p.layout); l; l = l->next) {
        PangoRectangle logical;
        pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &logical);
        widest = std::max(widest, logical.width);
    }
    PangoRectangle logical;
    pango_layout_get_extents(p.layout, nullptr, &logical);
    // The indent is added to the widest line even if that is not the first, so the width may be a
    // little generous but not short. Lines of 100 with indent 10 and margins of 5 and 5 give 120;
    // a negative indent adds nothing.
    p.width = end > begin ? pixels(widest) + std::max(0.0, *f.indent) + margins : 0;
    p.height = pixels(logical.height);
    return p;
}

void TextLayout::build(const std::string& text, const std::vector<TextRun>& runs, double wrapWidth) {
    clear();
    _wrapped = wrapWidth > 0;
    _textWidth = _textHeight = 0;
    _numLines = 0;
    double y = 0;
    size_t begin = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", begin);
        size_t stop = end == std::string::npos ? text.size() : end;
        Paragraph p = makeParagraph(text, begin, stop, runs, wrapWidth);
        // Pango's spacing applies only between lines of one layout, so the gap after a paragraph
        // is added here. Two one-line paragraphs 14 high with leading 2 start at 0 and 16 and
        // total 30.
        if (!_paragraphs.empty()) y += *_paragraphs.back().format.leading;
        p.y = y;
        y += p.height;
        _textWidth = std::max(_textWidth, p.width);
        _numLines += pango_layout_get_line_count(p.layout);
        // The copy shares the layout pointer without taking a new reference; from here the
        // vector's entry is the owner.
        _paragraphs.push_back(p);
        if (end == std::string::npos) break;
        // "\r\n" counts as one break, so in "a\r\nb" the next paragraph starts at byte 3. A text
        // ending in a break gets a last, empty paragraph.
        begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // Empty text still has one paragraph and counts one line, but reports no height.
    _textHeight = text.empty() ? 0 : y;
}

void TextLayout::draw(cairo_t* cr, double left, double top, double boxWidth) const {
    for (const Paragraph& p : _paragraphs) {
        const TextFormat& f = p.format;
        double x = left + *f.leftMargin;
        // A wrapped layout was already aligned by pango within its wrap width. Otherwise the shift
        // is done here: in a box of 200, a right-aligned paragraph 120 wide with margins of 5
        // starts at 5 + 80 = 85 and its text ends at 195.
        if (!_wrapped) {
            double room = boxWidth - p.width;
            if (*f.align == TextFormat::Align::Center) x += room / 2;
            if (*f.align == TextFormat::Align::Right) x += room;
        }
        uint32_t c = *f.color;
        cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
        cairo_move_to(cr, x, top + p.y);
        pango_cairo_show_layout(cr, p.layout);
    }
}

}
