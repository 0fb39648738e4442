// The generated texture atlases, read back from the asset folder as the game reads them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rt/draw/BitmapData.h"
#include "support/AtlasSheet.h"

namespace {

struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

using Region = testsupport::AtlasSheet::Region;

// The layout numbers that go with one atlas. They repeat what the game uses, so a change of layout
// there has to be made here as well.
struct AtlasSizes {
    const char* name;
    Size card;
    Size glyph;         // the score board's "char" cells
    Size digit;         // the counters' "numchar" cells
    int rankOffsetX;    // where the card sprite puts the number glyphs
    int rankOffsetY;
    int iconX;          // where the game puts a counter's icon and digits on its plate
    int digitsX;
    int digitsY;
};

// The test framework finds this by the argument's type and prints the name instead of the raw
// bytes.
void PrintTo(const AtlasSizes& sizes, std::ostream* os) { *os << sizes.name; }

const AtlasSizes SMALL{"texture_s", {42, 56}, {12, 12}, {9, 14}, 3, 4, 2, 22, 5};
const AtlasSizes LARGE{"texture_m", {64, 86}, {23, 27}, {18, 24}, 5, 6, 6, 38, 6};

// A character's position is its cell's number, so the order counts. The 72 characters give char0_0
// to char0_71, and the 13 of the counter map give numchar0_0 to numchar0_12.
constexpr const char* ALNUM_MAPCHAR = "0123456789-+.,/:<>!?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* COUNTER_MAP = "0123456789:/-";

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// What the game asks the atlas for, with the size the game lays it out at where it has one.
std::map<std::string, std::optional<Size>> expectedRegions(const AtlasSizes& sizes) {
    std::map<std::string, std::optional<Size>> names;
    for (const char* n : {"card", "card4_0", "card_select"}) names[n] = sizes.card;
    for (int i = 0; i <= 16; ++i) names["card_back" + twoDigits(i)] = sizes.card;
    for (size_t i = 0; i < std::string(ALNUM_MAPCHAR).size(); ++i) names["char0_" + std::to_string(i)] = sizes.glyph;
    for (size_t i = 0; i < std::string(COUNTER_MAP).size(); ++i) names["numchar0_" + std::to_string(i)] = sizes.digit;
    // Looking a name up is enough to add it, with an empty size: the region must exist, but its
    // size is left open.
    for (int mark = 0; mark < 4; ++mark) names["suite" + std::to_string(mark)];
    for (int n = 1; n <= 13; ++n) {
        names["cardnor" + twoDigits(n)];
        names["cardnob" + twoDigits(n)];
    }
    for (const char* b : {"joker", "undo", "hint", "new", "menu", "setting"}) {
        names[std::string("toolbtn_") + b];
        names[std::string("toolbtn_") + b + "2"];
    }
    for (const char* c : {"time", "moves", "joker", "undo", "point", "hint"}) {
        names[std::string("stbase_") + c];
        names[std::string("icon_") + c];
    }
    for (int style : {10, 11}) {   // the pause overlay's Menu and Resume
        names["__QuorvaneButton" + std::to_string(style)];
        names["__QuorvaneButtonDown" + std::to_string(style)];
    }
    for (const char* n : {"icon_statistics", "icon_record", "icon_clock", "icon_layout", "icon_smart",
                          "icon_slideselection", "icon_undoback", "icon_toolbar", "icon_wallpaper", "icon_card",
                          "icon_bgm", "icon_se", "btn_toolbar", "btn_toolbar2", "btn_joker", "zoombaloon", "star",
                          "star2", "congratulations"}) {
        names[n];
    }
    return names;
}

// Asking for an unknown name throws, so tests check or know the name first.
struct Atlas : testsupport::AtlasSheet {
    Size size(const std::string& name) const { return {regions.at(name).width, regions.at(name).height}; }
};

Atlas load(const AtlasSizes& sizes) {
    Atlas atlas{testsupport::AtlasSheet::load(sizes.name)};
    // Reported without stopping, so one load lists all repeated names.
    for (const auto& name : atlas.listedTwice) ADD_FAILURE() << "listed twice: " << name;
    return atlas;
}

// A power of two has a single bit set, so n & (n - 1) clears it: 2048 & 2047 is 0, while 96 & 95
// is 64. Zero would pass that test and is ruled out first.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

bool blank(const rt::draw::BitmapData& b) {
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // The top byte is the alpha. Colour under full transparency doesn't count as something
            // to see.
            if (b.getPixel32(x, y) >> 24) return false;
        }
    }
    return true;
}

class AtlasTest : public ::testing::TestWithParam<AtlasSizes> {
protected:
    // Both sheets are loaded once and shared by the suite's tests, which only read them. The
    // pointer is valid from here until TearDownTestSuite.
    static void SetUpTestSuite() {
        atlases = new std::map<std::string, Atlas>;
        for (const AtlasSizes& sizes : {SMALL, LARGE}) (*atlases)[sizes.name] = load(sizes);
    }
    static void TearDownTestSuite() {
        delete atlases;
        atlases = nullptr;
    }
    const Atlas& atlas() const { return atlases->at(GetParam().name); }

    static std::map<std::string, Atlas>* atlases;
};

std::map<std::string, Atlas>* AtlasTest::atlases = nullptr;

TEST_P(AtlasTest, HoldsEveryRegionTheGameUsesAtItsSize) {
    for (const auto& [name, size] : expectedRegions(GetParam())) {
        // Fatal, because asking for the size of a missing region would throw.
        ASSERT_TRUE(atlas().regions.count(name)) << "missing: " << name;
        if (size) {
            EXPECT_EQ(atlas().size(name), *size) << name;
        }
    }
}

TEST_P(AtlasTest, SheetIsAPowerOfTwoAndRegionsLieOnItApart) {
    const Atlas& a = atlas();
    EXPECT_TRUE(powerOfTwo(a.sheet.width()) && a.sheet.width() <= 2048) << a.sheet.width();
    EXPECT_TRUE(powerOfTwo(a.sheet.height()) && a.sheet.height() <= 2048) << a.sheet.height();
    std::vector<std::pair<std::string, Region>> list(a.regions.begin(), a.regions.end());
    for (size_t i = 0; i < list.size(); ++i) {
        const Region& r = list[i].second;
        EXPECT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= a.sheet.width() &&
                    r.y + r.height <= a.sheet.height())
            << list[i].first << " lies off the sheet";
        for (size_t j = i + 1; j < list.size(); ++j) {
            const Region& o = list[j].second;
            // Two regions are apart when one ends where the other begins, or before, on either
            // axis. Touching edges are allowed: a card at x 0 with width 42 and a neighbour at x
            // 42 don't overlap.
            bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
            EXPECT_TRUE(apart) << list[i].first << " overlaps " << list[j].first;
        }
    }
}

TEST_P(AtlasTest, EveryRegionShowsSomething) {
    for (const auto& [name, region] : atlas().regions) EXPECT_FALSE(blank(atlas().cut(name))) << name;
}

// The sprite turns a second copy of each number glyph half round into the opposite corner; the
// two copies meet at the card's middle line and must not cover each other.
TEST_P(AtlasTest, NumberGlyphsFitTheirCornerAndSuitsFitBesideThem) {
    const AtlasSizes& sizes = GetParam();
    for (int n = 1; n <= 13; ++n) {
        for (const char* prefix : {"cardnor", "cardnob"}) {
            Size s = atlas().size(prefix + twoDigits(n));
            // On the small sheet this leaves 42 - 2 * 3 = 36 across and, in the next line, 56 / 2
            // - 4 = 24 down. On the large one it is 54 and 37.
            EXPECT_LE(s.width, sizes.card.width - 2 * sizes.rankOffsetX) << prefix << n;
            EXPECT_LE(s.height, sizes.card.height / 2 - sizes.rankOffsetY) << prefix << n;
        }
    }
    for (int mark = 0; mark < 4; ++mark) {
        Size s = atlas().size("suite" + std::to_string(mark));
        EXPECT_LE(s.width + 2, sizes.card.width / 2) << mark;
        EXPECT_LE(s.height + 3, sizes.card.height / 2) << mark;
    }
}

bool clearRow(const rt::draw::BitmapData& b, int y) {
    for (int x = 0; x < b.width(); ++x)
        if (b.getPixel32(x, y) >> 24) return false;
    return true;
}

// The court glyphs hold their index letter at the top and half the picture below it, down to the
// card's middle line. Between them runs a clear band, so that the letter's box and the suit
// beside it in the same strip stay clear of the picture on the card.
TEST_P(AtlasTest, CourtPicturesStandClearOfTheirIndexAndTheSuit) {
    const AtlasSizes& sizes = GetParam();
    // A plain number has no picture under it, so its first clear row gives the height the court
    // letters are measured against.
    const rt::draw::BitmapData two = atlas().cut("cardnob02");
    int letterHeight = 0;
    while (letterHeight < two.height() && !clearRow(two, letterHeight)) ++letterHeight;
    // The suit is placed 3 below the card's top and the glyph at rankOffsetY, so the difference
    // turns card rows into glyph rows. A suit 10 high on the small sheet would end at 3 + 10 - 4 =
    // 9.
    const int suitBottom = 3 + atlas().size("suite0").height - sizes.rankOffsetY;   // in the glyph's rows
    for (const char* prefix : {"cardnor", "cardnob"}) {
        for (int n = 11; n <= 13; ++n) {
            const std::string name = prefix + twoDigits(n);
            const rt::draw::BitmapData glyph = atlas().cut(name);
            // Walks down twice: to the first clear row, where the index ends, then to the first
            // painted one, where the picture begins. With a letter in rows 0 to 8 and clear rows 9
            // and 10, indexBottom is 9, y is 11 and the band is 2 high. Without a picture y runs
            // to the glyph's height.
            int y = 0;
            while (y < glyph.height() && !clearRow(glyph, y)) ++y;
            const int indexBottom = y;
            while (y < glyph.height() && clearRow(glyph, y)) ++y;
            EXPECT_GE(indexBottom, letterHeight) << name << ": the index reaches down as far as a number's";
            EXPECT_GE(y - indexBottom, 2) << name << ": no clear band under the index";
            EXPECT_GE(y, suitBottom + 1) << name << ": the picture reaches up beside the suit";
            EXPECT_LT(y, glyph.height()) << name << ": no picture";
            EXPECT_FALSE(clearRow(glyph, glyph.height() - 1)) << name << ": the picture stops short of the middle line";
        }
    }
}

// Each plate carries its icon at the game's icon offset and its longest text at the digits offset.
TEST_P(AtlasTest, CounterPlatesHoldTheirIconAndLongestText) {
    const AtlasSizes& sizes = GetParam();
    // The number of characters in each counter's longest text. The eight for points on the small
    // sheet need a plate of at least 22 + 8 * 9 = 94.
    const std::pair<const char*, int> longest[] = {{"time", 7},  {"moves", 4}, {"joker", 3},
                                                   {"undo", 3},  {"point", 8}, {"hint", 3}};
    for (auto [counter, characters] : longest) {
        Size plate = atlas().size(std::string("stbase_") + counter);
        Size icon = atlas().size(std::string("icon_") + counter);
        EXPECT_LE(sizes.iconX + icon.width, sizes.digitsX) << counter;
        EXPECT_LE(sizes.digitsX + characters * sizes.digit.width, plate.width) << counter;
        EXPECT_LE(sizes.digitsY + sizes.digit.height, plate.height) << counter;
    }
}

TEST_P(AtlasTest, CardBacksAreAllDifferentAndNoneIsTheFace) {
    // Starts with the face, so each back is compared with it and with the backs before it, which
    // covers each pair once.
    std::vector<std::vector<uint32_t>> seen{atlas().cut("card").getPixels(atlas().cut("card").rect())};
    for (int i = 0; i <= 16; ++i) {
        rt::draw::BitmapData back = atlas().cut("card_back" + twoDigits(i));
        std::vector<uint32_t> pixels = back.getPixels(back.rect());
        for (const auto& other : seen) EXPECT_NE(pixels, other) << "card_back" << twoDigits(i);
        seen.push_back(pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, AtlasTest, ::testing::Values(SMALL, LARGE),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches a name present in one sheet alone, even one that expectedRegions doesn't list. It loads
// the sheets itself, since the shared ones belong to the other suite.
TEST(Atlases, HoldTheSameNames) {
    std::set<std::string> small, large;
    for (const auto& [name, r] : load(SMALL).regions) small.insert(name);
    for (const auto& [name, r] : load(LARGE).regions) large.insert(name);
    EXPECT_EQ(small, large);
}

}
