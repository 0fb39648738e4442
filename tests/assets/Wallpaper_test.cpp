/*
 * Checks the numbered wallpaper set, in which each number has a PNG tile and a JPG thumbnail. The
 * tests load the pictures from disk and compare raw pixels: edges against opposite edges, whole
 * tiles against each other, and average colours of thumbnails against those of tiles. They share
 * no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rt/draw/ImageCodec.h"
#include "support/TestPaths.h"

namespace {

using rt::draw::BitmapData;
using rt::draw::ImageCodec;

// Numbers run from 0 to 62. Files added beyond that go untested until this is raised.
constexpr int WALLPAPERS = 63;

std::filesystem::path wallpaper(int n, const char* extension) {
    char name[16];
    // Pads to two digits, so 7 with "png" gives bg07.png.
    std::snprintf(name, sizeof name, "bg%02d.%s", n, extension);
    return testpaths::assetDir() / "spidersolitaire" / name;
}

int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    // Takes the largest gap of the four channels, alpha included, not their sum: 0xFF102030
    // against 0xFF122031 gives 2. The casts to int let a difference go negative before abs.
    for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// The largest difference between pixel (x, y) and pixel map(x, y) over a line of n pixels.
int worstEdgeDifference(const BitmapData& tile, int n, const std::function<std::pair<int, int>(int)>& first,
                        const std::function<std::pair<int, int>(int)>& second) {
    int worst = 0;
    for (int i = 0; i < n; ++i) {
        auto [x1, y1] = first(i);
        auto [x2, y2] = second(i);
        worst = std::max(worst, channelDistance(tile.getPixel32(x1, y1), tile.getPixel32(x2, y2)));
    }
    return worst;
}

TEST(Wallpaper, EveryTileAndThumbnailDecodes) {
    for (int n = 0; n < WALLPAPERS; ++n) {
        SCOPED_TRACE(n);
        BitmapData tile = ImageCodec::loadImage(wallpaper(n, "png"));
        BitmapData thumbnail = ImageCodec::loadImage(wallpaper(n, "jpg"));
        EXPECT_GE(tile.width(), 32);
        EXPECT_GE(tile.height(), 32);
        EXPECT_GT(thumbnail.width(), 0);
        EXPECT_EQ(thumbnail.width(), thumbnail.height()) << "the picker shows thumbnails in square cells";
    }
}

// The table lays tiles one pixel apart less than their size, each covering its neighbour's last
// column and row, so a tile is seamless when those match its first column and row.
TEST(Wallpaper, OppositeEdgesOfEveryTileMatch) {
    // Allowed gap per channel on the 0 to 255 scale.
    constexpr int TOLERANCE = 2;
    for (int n = 0; n < WALLPAPERS; ++n) {
        SCOPED_TRACE(n);
        BitmapData tile = ImageCodec::loadImage(wallpaper(n, "png"));
        int w = tile.width(), h = tile.height();
        // Left and right edges are h pixels long and top and bottom edges w, so the count passed
        // in swaps between the two calls.
        EXPECT_LE(worstEdgeDifference(tile, h, [](int y) { return std::pair{0, y}; }, [&](int y) { return std::pair{w - 1, y}; }),
                  TOLERANCE)
            << "left and right edges";
        EXPECT_LE(worstEdgeDifference(tile, w, [](int x) { return std::pair{x, 0}; }, [&](int x) { return std::pair{x, h - 1}; }),
                  TOLERANCE)
            << "top and bottom edges";
    }
}

TEST(Wallpaper, NoTwoTilesAreTheSame) {
    std::set<size_t> seen;
    for (int n = 0; n < WALLPAPERS; ++n) {
        BitmapData tile = ImageCodec::loadImage(wallpaper(n, "png"));
        // A view onto the tile's own pixels at four bytes each, valid only while tile lives; the
        // set keeps just the hash. Only exact repeats are caught, not near ones.
        std::string_view bytes(reinterpret_cast<const char*>(tile.pixels()), size_t(tile.width()) * tile.height() * 4);
        EXPECT_TRUE(seen.insert(std::hash<std::string_view>{}(bytes)).second) << "wallpaper " << n << " repeats another";
    }
}

struct MeanColour {
    double r = 0, g = 0, b = 0;
    double distance(const MeanColour& o) const { return std::hypot(r - o.r, g - o.g, b - o.b); }
};

MeanColour meanColour(const BitmapData& picture) {
    // Holds the channel sums first; the division by the pixel count comes at the return. Alpha is
    // ignored, and the picture must not be empty or the result is not a number.
    MeanColour m;
    const uint32_t* p = picture.pixels();
    size_t n = size_t(picture.width()) * picture.height();
    for (size_t i = 0; i < n; ++i) {
        m.r += (p[i] >> 16) & 0xFF;
        m.g += (p[i] >> 8) & 0xFF;
        m.b += p[i] & 0xFF;
    }
    return {m.r / n, m.g / n, m.b / n};
}

// A thumbnail filed under the wrong number would show the player another wallpaper than the one
// the table then lays.
TEST(Wallpaper, EveryThumbnailLooksMostLikeItsOwnTile) {
    // All means are gathered first because every thumbnail is compared with every tile.
    std::vector<MeanColour> tiles, thumbnails;
    for (int n = 0; n < WALLPAPERS; ++n) {
        tiles.push_back(meanColour(ImageCodec::loadImage(wallpaper(n, "png"))));
        thumbnails.push_back(meanColour(ImageCodec::loadImage(wallpaper(n, "jpg"))));
    }
    for (int n = 0; n < WALLPAPERS; ++n) {
        // The strict comparison below leaves ties with the lower number: if tiles 5 and 9 had the
        // same mean, thumbnail 9 could never be matched to 9 and the test would fail.
        int nearest = 0;
        for (int m = 1; m < WALLPAPERS; ++m)
            if (thumbnails[n].distance(tiles[m]) < thumbnails[n].distance(tiles[nearest])) nearest = m;
        EXPECT_EQ(nearest, n) << "thumbnail " << n;
    }
}

TEST(Wallpaper, ContactSheetShowsTheWholeSet) {
    BitmapData sheet = ImageCodec::loadImage(testpaths::assetDir() / "contact_wallpapers.png");
    BitmapData thumbnail = ImageCodec::loadImage(wallpaper(0, "jpg"));
    // Compares areas only, taking thumbnail 0 as the size of all: at 100 by 100 the sheet would
    // need 630000 pixels.
    EXPECT_GE(double(sheet.width()) * sheet.height(), double(WALLPAPERS) * thumbnail.width() * thumbnail.height());
}

}
