#pragma once
#include "AtlasMetrics.h"
#include "Pictogram.h"
#include "RegionList.h"

namespace atlas {

// The framework buttons' atlas pictures, "__QuorvaneButton<style>" released and
// "__QuorvaneButtonDown<style>" pressed, for the styles that have no painted look and that the
// game shows: the pause overlay's Resume (style 11) and Menu (style 10). Each is a wide toolbar
// face carrying its symbol and its word, so the two read apart at a glance.
class FrameworkButtonArt {
public:
    static constexpr int STYLE_MENU = 10;
    static constexpr int STYLE_RESUME = 11;

    static void addTo(RegionList& regions, const AtlasMetrics& m);

private:
    static Canvas button(const AtlasMetrics& m, Pictogram::Kind kind, const char* word, bool pressed);
};

}
