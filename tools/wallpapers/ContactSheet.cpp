/*
 * Collects pictures with their captions, then lays them out left to right and top to bottom, in
 * the order added, on a new opaque sheet sized to the number of entries.
 */
#include "ContactSheet.h"

#include "rt/draw/TextField.h"

namespace wallpapers {

namespace {

constexpr int MARGIN = 12;
constexpr int CAPTION = 20;

}

ContactSheet::ContactSheet(int columns, int cellSize) : _columns(columns), _cellSize(cellSize) {}

void ContactSheet::add(const rt::draw::BitmapData& picture, const std::string& caption) {
    _entries.push_back({picture, caption});
}

rt::draw::BitmapData ContactSheet::render() const {
    // Rounds up, so 7 entries in 3 columns take (7 + 2) / 3 = 3 rows. The column count must not be
    // zero.
    int rows = (int(_entries.size()) + _columns - 1) / _columns;
    int pitchX = _cellSize + MARGIN;
    int pitchY = _cellSize + CAPTION + MARGIN;
    rt::draw::BitmapData sheet(MARGIN + _columns * pitchX, MARGIN + rows * pitchY, false, 0xFF202124);
    for (size_t i = 0; i < _entries.size(); ++i) {
        int x = MARGIN + int(i % _columns) * pitchX;
        int y = MARGIN + int(i / _columns) * pitchY;
        const auto& picture = _entries[i].picture;
        // The two axes are scaled separately to fill the square cell, so a picture that is not
        // square is stretched.
        sheet.draw(picture, rt::draw::Matrix::scaling(double(_cellSize) / picture.width(), double(_cellSize) / picture.height())
                                .then(rt::draw::Matrix::translation(x, y)),
                   true);
        rt::draw::TextField label;
        label.setDefaultTextFormat(rt::draw::TextFormat("sans", 13, 0xE8EAED));
        label.setAutoSize(rt::draw::TextField::AutoSize::Left);
        label.setText(_entries[i].caption);
        sheet.draw(label, rt::draw::Matrix::translation(x + (_cellSize - label.width()) / 2, y + _cellSize + 1));
    }
    return sheet;
}

}
