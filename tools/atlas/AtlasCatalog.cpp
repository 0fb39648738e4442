/*
 * Builds the region list of one atlas by passing a single list through each art painter in turn,
 * all reading the same metrics. The sizes therefore differ between atlases while the sequence of
 * calls stays the same.
 */
#include "AtlasCatalog.h"

#include "CardBacks.h"
#include "CardFaces.h"
#include "CounterArt.h"
#include "EffectArt.h"
#include "FrameworkButtonArt.h"
#include "GlyphFont.h"
#include "Palette.h"
#include "ScreenIcons.h"
#include "ToolbarArt.h"

namespace atlas {

namespace {

// The score board's glyph map, in the order the game indexes it.
constexpr const char* ALNUM_MAPCHAR = "0123456789-+.,/:<>!?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}

RegionList AtlasCatalog::paint(const AtlasMetrics& m) {
    RegionList regions;
    CardFaces::addTo(regions, m);
    CardBacks::addTo(regions, m);
    ToolbarArt::addTo(regions, m);
    CounterArt::addTo(regions, m);
    ScreenIcons::addTo(regions, m);
    FrameworkButtonArt::addTo(regions, m);
    EffectArt::addTo(regions, m);
    // Unlike the other painters, this one is told its name prefix, characters, cell size and style
    // here.
    GlyphFont::addTo(regions, "char", ALNUM_MAPCHAR, m.charWidth, m.charHeight,
                     {"_arial", 0xFFFFFF, Palette::GOLD_LIGHT, Palette::SHADOW, 0.85});
    return regions;
}

}
