#pragma once
#include <optional>
#include <vector>

#include "game/solitaire/ComMobileSolitaire.h"

// The Spider table in numbers, without a scene graph: for a layout type, a viewport and a stock
// side, the two scales, the touch thresholds, the counter plates, the card size, the columns, the
// stock, the waste and the banner's positions; and where each card of a column lies, with plain
// or smart spacing.
struct SpiderTableLayout {
    struct Screen {
        int layoutType = ComMobileSolitaire::LAYOUTTYPE_SMALL_PORTRAIT;
        int width = 0;               // viewport pixels
        int height = 0;
        bool stockRight = true;
        double dpi = 160;
        bool english = true;
        double bannerWidth = 0;      // the portrait banner's width in pixels
    };
    // What the spacing of a column needs to know of each of its cards.
    struct ColumnCard {
        bool backside = false;
        int mark = 0;
        int number = 0;
    };

    static constexpr int PANEL_DESIGN_SIZE = 80;      // the toolbar's depth on large layouts

    static bool isLarge(int layoutType);
    static rt::gpu::Point designSize(int layoutType);
    static SpiderTableLayout compute(const Screen& screen);

    // How far below the column's slot the card at `index` lies (0 = the lowest card). Plain
    // spacing shares what is left of `room` among the face-up steps; smart spacing packs every
    // card below the movable run at the face-down step and spreads the run alone.
    static double tableauOffsetY(const std::vector<ColumnCard>& column, int index, bool smart, double up,
                                 double back, double room);

    double uiScale = 1;
    double cardScale = 1;
    int panelSize = 0;
    int zoomingThreshold = 0;
    int clickThreshold = 0;
    double titleBtnY = 0;
    double titleBtnRange = 0;
    ComMobileSolitaire::Layouts layouts;
    rt::gpu::Point adFloatPosPortrait;
    std::optional<rt::gpu::Point> adFloatPosLandscape;   // none on the portrait layouts: the last one stays

private:
    void placeCounters(const Screen& screen);
    void placeCards(const Screen& screen);
    void placeBanner(const Screen& screen);
    void set(const char* key, rt::gpu::Point value) { layouts[key] = value; }
    void set(const char* key, double value) { layouts[key] = value; }
};
