/*
 * Tries sheets from 64 x 32 upwards, by area, and returns the first on which the shelves fit.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace atlas {

std::optional<std::vector<ShelfPacker::Place>> ShelfPacker::tryPack(const std::vector<Size>& sizes, int sheetWidth,
                                                                    int sheetHeight) {
    // Sorts indices rather than sizes, so each place can be stored at its rectangle's original
    // position. Equal heights keep their input order, which keeps the layout repeatable.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    std::vector<Place> places(sizes.size());
    int x = GUTTER, y = GUTTER, shelfHeight = 0;
    for (size_t i : order) {
        const Size& s = sizes[i];
        // A rectangle must leave a gutter on its right too. On a sheet 64 wide, two of width 30 do
        // not share a shelf: the second would need 34 + 30 + 2 = 66.
        if (x + s.width + GUTTER > sheetWidth) {
            x = GUTTER;
            y += shelfHeight + GUTTER;
            shelfHeight = 0;
        }
        // The width is tested again because a rectangle wider than the sheet fails even on a fresh
        // shelf.
        if (x + s.width + GUTTER > sheetWidth || y + s.height + GUTTER > sheetHeight) return std::nullopt;
        places[i] = {x, y};
        x += s.width + GUTTER;
        shelfHeight = std::max(shelfHeight, s.height);
    }
    return places;
}

ShelfPacker::Layout ShelfPacker::pack(const std::vector<Size>& sizes) {
    // Square sheets and sheets twice as wide as high, smallest first.
    std::vector<std::pair<int, int>> sheets;
    for (int w = 64; w <= MAX_SIDE; w *= 2) {
        for (int h = w / 2; h <= w; h *= 2) sheets.emplace_back(w, h);
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](auto a, auto b) { return long(a.first) * a.second < long(b.first) * b.second; });
    for (auto [w, h] : sheets) {
        if (auto places = tryPack(sizes, w, h)) return {w, h, std::move(*places)};
    }
    throw std::runtime_error("the regions do not fit on a 2048 x 2048 sheet");
}

}
