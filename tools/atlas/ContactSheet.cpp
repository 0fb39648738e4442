/*
 * Measures and places a cell per region, row by row, before painting, because the sheet's height
 * is known only once the last row has closed. The checkered grounds are then drawn into one opaque
 * bitmap, which goes onto the canvas first, with the enlarged pictures and their names over it.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "Canvas.h"
#include "Ink.h"

namespace atlas {

namespace {

constexpr int PAD = 8;
constexpr int CHECK = 8;

struct Cell {
    const RegionList::Region* region;
    Ink label;
    int x, y, width;
};

Ink labelFor(const std::string& name) {
    return Ink::text(name, rt::draw::TextFormat("sans", 11, 0xF0F0F0));
}

void checker(rt::draw::BitmapData& sheet, int x, int y, int w, int h) {
    for (int cy = 0; cy < h; cy += CHECK) {
        for (int cx = 0; cx < w; cx += CHECK) {
            bool dark = ((cx / CHECK) + (cy / CHECK)) % 2;
            // Squares at the right and bottom are cut to the area: a width of 20 gives squares of
            // 8, 8 and 4 pixels.
            sheet.fillRect({double(x + cx), double(y + cy), double(std::min(CHECK, w - cx)), double(std::min(CHECK, h - cy))},
                           dark ? 0xFF6E7479 : 0xFF8A9096);
        }
    }
}

}

rt::draw::BitmapData ContactSheet::render(const RegionList& regions, int sheetWidth) {
    std::vector<Cell> cells;
    int x = PAD, y = PAD, rowHeight = 0;
    for (const auto& r : regions.regions()) {
        Ink label = labelFor(r.name);
        // The wider of picture and name sets the cell, so a long name cannot run into its
        // neighbour.
        int w = std::max(r.picture.width() * ZOOM, label.width());
        int h = r.picture.height() * ZOOM + 4 + label.height();
        // The second test keeps a cell wider than the sheet on the row it already starts, instead
        // of leaving an empty row above it.
        if (x + w + PAD > sheetWidth && x > PAD) {
            x = PAD;
            y += rowHeight + PAD;
            rowHeight = 0;
        }
        cells.push_back({&r, label, x, y, w});
        x += w + PAD;
        rowHeight = std::max(rowHeight, h);
    }
    // y moves on only at a wrap, so the last row's height is still to be added.
    Canvas sheet(sheetWidth, y + rowHeight + PAD);
    rt::draw::BitmapData ground(sheet.width(), sheet.height(), false, 0xFF2B2F33);
    for (const Cell& c : cells) {
        const auto& pic = c.region->picture;
        int px = c.x + (c.width - pic.width() * ZOOM) / 2;
        checker(ground, px, c.y, pic.width() * ZOOM, pic.height() * ZOOM);
    }
    sheet.paintBitmap(ground, {});
    for (const Cell& c : cells) {
        const auto& pic = c.region->picture;
        int px = c.x + (c.width - pic.width() * ZOOM) / 2;
        sheet.paintBitmap(pic, rt::draw::Matrix{double(ZOOM), 0, 0, double(ZOOM), double(px), double(c.y)}, false);
        sheet.stamp(c.label, c.x + (c.width - c.label.width()) / 2, c.y + pic.height() * ZOOM + 4);
    }
    return sheet.bitmap();
}

}
