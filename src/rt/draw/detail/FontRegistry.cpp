/*
 * Loads a fixed list of font files into a private fontconfig configuration and builds one pango
 * font map and context on it. The work happens once, in the constructor, when instance is first
 * called. Layouts then take the shared context and pass each requested face through family, which
 * answers with one of the three registered families.
 */
#include "rt/draw/detail/FontRegistry.h"
#include <algorithm>
#include <cctype>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stdexcept>

namespace rt::draw::detail {

namespace {

constexpr const char* DEJAVU = "DejaVu Sans";
constexpr const char* LIBERATION = "Liberation Sans";
constexpr const char* MPLUS = "M PLUS 1";

// Every style of the three families, as the Debian font packages install them.
constexpr const char* FONT_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
};

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of UTF-8 names can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}

FontRegistry& FontRegistry::instance() {
    // If the constructor throws, the static stays unbuilt and the next call tries again.
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() {
    FcConfig* config = FcConfigCreate();
    bool any = false;
    for (const char* file : FONT_FILES) {
        // A missing file is tolerated as long as one other loads. The |= does not short-circuit,
        // so every file is still tried after the first success.
        any |= FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file)) == FcTrue;
    }
    if (!any) {
        FcConfigDestroy(config);
        throw std::runtime_error("no font files found (fonts-dejavu-core, fonts-liberation2, fonts-mplus)");
    }
    // The FreeType backend is requested because only a fontconfig-based map can take the private
    // configuration set on the next line.
    _fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(_fontMap), config);
    FcConfigDestroy(config);   // the font map holds its own reference
    _context = pango_font_map_create_context(_fontMap);
    // Unhinted metrics keep measured widths independent of the size a text is drawn at.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(_context, options);
    cairo_font_options_destroy(options);
    // Whole-pixel glyph positions would bring back the rounding that the unhinted metrics avoid,
    // and widths would no longer scale evenly with size.
    pango_context_set_round_glyph_positions(_context, FALSE);
}

FontRegistry::~FontRegistry() {
    g_object_unref(_context);
    g_object_unref(_fontMap);
}

// Matches whole names without regard to case: "Arial" gives Liberation Sans, but "Arial Bold"
// matches nothing and gives DejaVu Sans. Weight and slant come from the format, not from the face
// name.
std::string FontRegistry::family(const std::string& face) const {
    std::string f = lower(face);
    if (f == "m+ 1p regular" || f == "m+ 1p" || f == lower(MPLUS)) return MPLUS;
    if (f == "_arial" || f == "arial" || f == lower(LIBERATION)) return LIBERATION;
    return DEJAVU;   // "Verdana", "sans", "_sans" and every face we do not have
}

}
