/*
 * Runs the real application at a chosen screen size and checks that cards, counters, toolbar,
 * wallpaper and messages stand where the game's own layout puts them. The fixture's start builds a
 * harness and a Main on it, takes the game from the command list, starts a new game and then
 * empties the table, so a test can lay out known cards. Settings are statics and go in before
 * start; TearDown puts them back and is also called by hand in tests that start the application
 * several times. The expected places come from the layout in force, so tests that change it also
 * compare with values noted beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GpuStatusUI.h"
#include "game/MapCharSprite.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/FadingMessage.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderTableLayout.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/ui/GpuToolbar.h"
#include "general/AdManager.h"
#include "rt/app/Application.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/fs/Directories.h"
#include "support/Harness.h"
#include "RealGameRun.h"
#include "SpiderNewGame.h"
#include "support/TestPaths.h"

namespace {

using rt::gpu::Point;
using Spider = ComSpiderSolitaire;

// These two lists and ICONS, PLATE_ART and ICON_ART belong together by index: entry 1 is the
// counter "moves", its plate "baseMoves" drawn from "stbase_moves", and its icon "iconMoves" drawn
// from "icon_moves". A new counter needs an entry in each, at the same index, and the loop bound
// of 6 in expectEverythingLaidOut raised.
constexpr const char* COUNTERS[] = {"time", "moves", "usedJoker", "undoCount", "hints", "coins"};
constexpr const char* PLATES[] = {"baseTime", "baseMoves", "baseJoker", "baseUndo", "baseHints", "baseCoins"};
constexpr const char* ICONS[] = {"iconTime", "iconMoves", "iconJoker", "iconUndo", "iconHints", "iconCoins"};
// A character's position here is its column in the atlas: '7' is numchar0_7, ':' is numchar0_10
// and '-' is numchar0_12. Reordering the string would look up the wrong pictures.
constexpr const char* GLYPHS = "0123456789:/-";   // the counters' atlas glyphs "numchar0_<column>"
constexpr const char* PLATE_ART[] = {"stbase_time", "stbase_moves", "stbase_joker", "stbase_undo", "stbase_hint", "stbase_point"};
constexpr const char* ICON_ART[] = {"icon_time", "icon_moves", "icon_joker", "icon_undo", "icon_hint", "icon_point"};

// Drawn on screen at its picture's size, a picture within half a pixel of the laid-out size:
// copied, not stretched.
void expectCopiedAtSize(const rt::gpu::Image& image, Point laidOut) {
    // The bounds are taken in screen coordinates, so the scales of the parents are included.
    const auto screen = image.bounds(nullptr);
    EXPECT_NEAR(screen.width, image.texture()->width(), 1e-6);
    EXPECT_NEAR(screen.height, image.texture()->height(), 1e-6);
    // A texture has whole pixels while the laid-out size may not. At ui scale 1.125 a picture 41
    // wide is laid out at 46.125, and a texture of 46 passes; the unscaled 41 would fail.
    EXPECT_NEAR(image.texture()->width(), laidOut.x, 0.5);
    EXPECT_NEAR(image.texture()->height(), laidOut.y, 0.5);
}

// The real application on an empty table, with the settings the test chose.
class SpiderTableTest : public ::testing::Test {
protected:
    // The scratch directory is set before Main is built, so the application starts on the test's
    // own files.
    void start(int width, int height, const std::string& language = "en") {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_table")));
        harness = std::make_unique<testsupport::Harness>(width, height, language);
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
        solitairetest::startNewGame(*harness, *spider);
        // Runs frames until the game waits for the player, giving up after 300 so that a deal
        // which does not finish fails the assertion below instead of hanging the run.
        for (int i = 0; i < 300 && spider->currentStep() != Spider::STEP_MAIN; ++i) harness->step();
        ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        // The cards go, but the touch areas of the columns and the joker badges stay, which
        // JokerBadgesAndColumnTouchAreas relies on.
        spider->clearAllCards();   // the tests lay out tables of their own
        harness->step(16, 2);   // the toolbar's own layout
    }
    // Runs once more after the last round of a test that calls it by hand. The settings are
    // statics shared by the whole test program, so without the reset one test's side, spacing or
    // wallpaper would carry over to the next.
    void TearDown() override {
        solitairetest::endRealGame(spider, main, harness);
        SettingManager::statusLayout = SettingManager::DEFAULT_LAYOUT;
        SettingManager::statusSmartCardLayout = false;
        SettingManager::statusWallpaper = SettingManager::DEFAULT_WALLPAPER;
    }

    // Ten columns of face-down cards under a broken face-up stretch and a run of one mark, longer
    // to the right; the stock holds five cards.
    void layOutSampleTable() {
        // Column c gets 5 - c/2 face-down cards, two that do not follow each other, and a run of c
        // + 2 cards ending in number 0, the Ace. Column 0 thus holds 5 + 2 + 2 = 9 cards and
        // column 9 holds 1 + 2 + 11 = 14, which gives the spacing both short and long columns to
        // deal with.
        for (int c = 0; c < Spider::TABLEAU_COUNT; ++c) {
            auto& column = spider->tableaus()[c];
            for (int i = 0; i < 5 - c / 2; ++i) addCard(column, 0, i, true);
            addCard(column, 1, 9, false);
            addCard(column, 3, 2, false);
            for (int n = c + 1; n >= 0; --n) addCard(column, c % 4, n, false);
        }
        for (int i = 0; i < 5; ++i) addCard(spider->stocks(), 2, i, true);
        // addCard gives a card no place, so the positions are set here, once the piles are
        // complete.
        spider->updateAllCardsPos();
    }
    // A card has to be entered in three places: the game's list of cards, its pile, and the sprite
    // that draws it. Call this from the bottom of a pile upwards, since the pile's order is the
    // order of the calls.
    void addCard(ComMobileSolitaire::Pile& pile, int mark, int number, bool down) {
        auto card = spider->createCard(mark, number, 1);
        card->setBackside(down);
        spider->cards().push_back(card);
        pile.push_back(card);
        spider->baseSprite()->addChild(card);
    }

    // Keys are an element's name followed by "Pos", such as "baseTimePos", or a size such as
    // "cardSize". The values are in screen pixels, with the scale already applied.
    Point layout(const std::string& key) const { return spider->layoutPoint(key).value(); }

    // Draws two more frames, then writes the picture under the build directory for a person to
    // look at; nothing compares it.
    void shoot(const std::string& name) {
        harness->step(16, 2);
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "spider_table";
        std::filesystem::create_directories(dir);
        harness->saveScreenshot(dir / (name + ".png"));
    }

    // Every element stands where the present layout puts it.
    void expectEverythingLaidOut() {
        // Places are compared exactly, since an element should hold the very number the layout
        // gives. Sizes and products of a scale get a small tolerance.
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(COUNTERS[i]);
            const auto counter = spider->statusUI(COUNTERS[i]);
            ASSERT_TRUE(counter);
            EXPECT_EQ(counter->position().x, layout(std::string(COUNTERS[i]) + "Pos").x);
            EXPECT_EQ(counter->position().y, layout(std::string(COUNTERS[i]) + "Pos").y);
            EXPECT_EQ(counter->scaleX(), spider->uiScale());
            expectDigitsLaidOut(*counter);
            // The plate and the icon of one counter go through the same checks, each paired with
            // the name of its atlas picture.
            for (const auto& [name, art] : {std::pair{PLATES[i], PLATE_ART[i]}, std::pair{ICONS[i], ICON_ART[i]}}) {
                SCOPED_TRACE(name);
                const auto image = spider->imageUI(name);
                ASSERT_TRUE(image);
                EXPECT_EQ(image->x(), layout(std::string(name) + "Pos").x);
                EXPECT_EQ(image->y(), layout(std::string(name) + "Pos").y);
                // The atlas picture is the unscaled original. Its size times the ui scale is what
                // the image's own texture has to match.
                const auto original = spider->textureAtlas()->getTexture(art);
                ASSERT_TRUE(original);
                expectCopiedAtSize(*image, {original->width() * spider->uiScale(), original->height() * spider->uiScale()});
            }
        }
        for (int c = 0; c < Spider::TABLEAU_COUNT; ++c) {
            const auto& column = spider->tableaus()[c];
            for (int i = 0; i < int(column.size()); ++i) {
                // The place comes from the column and index in the pile, so a card left behind by
                // a new layout shows up here.
                const Point place = spider->getTableauCardPos(c, i).value();
                EXPECT_EQ(column[i]->x(), place.x) << c << "/" << i;
                EXPECT_EQ(column[i]->y(), place.y) << c << "/" << i;
                EXPECT_EQ(column[i]->scaleX(), spider->cardScale());
                // Drawn at its picture's size, a picture of the card's laid-out size: copied, not stretched.
                const auto& image = *column[i]->image();
                // The image's width is in the card's own units, so it is multiplied by the card's
                // scale to get the width on screen.
                EXPECT_NEAR(image.width() * column[i]->scaleX(), image.texture()->width(), 1e-6) << c << "/" << i;
                EXPECT_NEAR(image.texture()->width(), layout("cardSize").x, 0.5) << c << "/" << i;
            }
            const auto& space = spider->tableauSpaces().at(c);
            // A card's position is its centre while the touch area's is its left edge, hence the
            // half card width. Index 0 is asked for because the area lies at the column's first
            // place.
            const Point slot = spider->getTableauCardPos(c, 0).value();
            EXPECT_EQ(space->x(), slot.x - layout("cardSize").x / 2);
            EXPECT_NEAR(space->width(), layout("cardSize").x, 1e-9);
        }
        // The stock is a single heap: its cards share one point, with no offset between them.
        for (const auto& card : spider->stocks()) {
            EXPECT_EQ(card->x(), layout("stockPos").x);
            EXPECT_EQ(card->y(), layout("stockPos").y);
        }
        // The wallpaper covers the screen from its top-left corner.
        double right = 0, bottom = 0;
        for (const auto& tile : spider->wallpaper().bgImages()) {
            right = std::max(right, tile->x() + tile->width());
            bottom = std::max(bottom, tile->y() + tile->height());
        }
        // A wallpaper is either a set of tiles or one quad. Tiles may run past the right and
        // bottom edges, so they need only reach them; the quad has to match the screen exactly.
        if (!spider->wallpaper().bgImages().empty()) {
            EXPECT_GE(right, Spider::SCRSIZE_CX);
            EXPECT_GE(bottom, Spider::SCRSIZE_CY);
        } else if (const auto& quad = spider->wallpaper().bgQuad()) {
            EXPECT_EQ(quad->width(), Spider::SCRSIZE_CX);
            EXPECT_EQ(quad->height(), Spider::SCRSIZE_CY);
        }
        const auto& toolbar = *spider->toolbar();
        EXPECT_EQ(toolbar.scaleX(), spider->uiScale());
        // The toolbar keeps the screen size in its own unscaled units: at ui scale 1.125 a screen
        // 360 high is 320 to the toolbar. Multiplying back must give the real screen.
        EXPECT_NEAR(toolbar.screenSize().x * spider->uiScale(), Spider::SCRSIZE_CX, 1e-9);
        EXPECT_NEAR(toolbar.screenSize().y * spider->uiScale(), Spider::SCRSIZE_CY, 1e-9);
    }

    // Each digit stands in its cell from the counter's place, copied at its atlas glyph's scaled size.
    void expectDigitsLaidOut(const GpuStatusUI& counter) {
        const double scale = spider->uiScale();
        int shown = 0;
        for (int i = 0; i < counter.numChildren(); ++i) {
            const auto glyph = std::dynamic_pointer_cast<MapCharSprite>(counter.getChildAt(i));
            // Children that are not glyphs, and glyphs without a picture, are passed over. The
            // count at the end keeps a counter with no digits from passing just because nothing
            // was checked.
            if (!glyph || glyph->numChildren() == 0) continue;
            SCOPED_TRACE("glyph " + glyph->getChar());
            const auto image = std::dynamic_pointer_cast<rt::gpu::Image>(glyph->getChildAt(0));
            ASSERT_TRUE(image);
            const auto screen = image->bounds(nullptr);
            // A glyph's x is in the counter's unscaled units: at scale 1.125 a glyph at 16 starts
            // 18 pixels right of the counter's place.
            EXPECT_NEAR(screen.x, counter.x() + glyph->x() * scale, 1e-6);
            EXPECT_NEAR(screen.y, counter.y(), 1e-6);
            const auto column = std::string(GLYPHS).find(glyph->getChar());
            const auto original = spider->textureAtlas()->getTexture("numchar0_" + std::to_string(column));
            ASSERT_TRUE(original);
            expectCopiedAtSize(*image, {original->width() * scale, original->height() * scale});
            ++shown;
        }
        EXPECT_GT(shown, 0) << "the counter shows its digits";
    }

    // Members are destroyed in reverse order, so the game goes first, then Main, and the harness
    // last, because Main is built on the harness's application.
    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

// One run of the test below. The layout type is the expected result for that width and height; the
// side, spacing and wallpaper are settings put in before the start. The name labels failures and
// names the screenshot.
struct Look {
    const char* name;
    int width, height;
    int layoutType;
    bool stockRight;
    bool smart;
    int wallpaper;
};

// One picture of each layout type, side and spacing, checked where a fault would show: the
// toolbar and toggle where each layout puts them, and the cards, counters and wallpaper laid out.
TEST_F(SpiderTableTest, EveryLayoutTypeOnBothSidesWithBothSpacings) {
    // Each layout type comes twice, once per stock side and once per spacing, so eight runs cover
    // both values of each setting without trying all sixteen combinations.
    const std::vector<Look> looks = {
        {"phone_portrait_right_plain", 360, 640, Spider::LAYOUTTYPE_SMALL_PORTRAIT, true, false, 12},
        {"phone_portrait_left_smart", 360, 640, Spider::LAYOUTTYPE_SMALL_PORTRAIT, false, true, -8},
        {"phone_landscape_right_smart", 640, 360, Spider::LAYOUTTYPE_SMALL_LANDSCAPE, true, true, 40},
        {"phone_landscape_left_plain", 640, 360, Spider::LAYOUTTYPE_SMALL_LANDSCAPE, false, false, -3},
        {"tablet_portrait_right_smart", 800, 1280, Spider::LAYOUTTYPE_LARGE_PORTRAIT, true, true, 5},
        {"tablet_portrait_left_plain", 800, 1280, Spider::LAYOUTTYPE_LARGE_PORTRAIT, false, false, -7},
        {"tablet_landscape_right_plain", 1280, 800, Spider::LAYOUTTYPE_LARGE_LANDSCAPE, true, false, 62},
        {"tablet_landscape_left_smart", 1280, 800, Spider::LAYOUTTYPE_LARGE_LANDSCAPE, false, true, 30},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        SettingManager::statusLayout = look.stockRight ? SettingManager::LAYOUTTYPE_RIGHT : SettingManager::LAYOUTTYPE_LEFT;
        SettingManager::statusSmartCardLayout = look.smart;
        SettingManager::statusWallpaper = look.wallpaper;
        start(look.width, look.height);
        EXPECT_EQ(spider->layoutType(), look.layoutType);
        layOutSampleTable();
        const bool large = SpiderTableLayout::isLarge(look.layoutType);
        const auto& toolbar = *spider->toolbar();
        // Small layouts start with the toolbar hidden, so it is brought in through the toggle,
        // touched 4 pixels inside its top-left corner. Large layouts show it from the start.
        if (!large) harness->tap(float(spider->toolbarActBtn()->x() + 4), float(spider->toolbarActBtn()->y() + 4));
        harness->step(16, 25);   // the toolbar slides in
        EXPECT_TRUE(toolbar.shown());
        if (look.layoutType == Spider::LAYOUTTYPE_LARGE_LANDSCAPE) {
            EXPECT_EQ(toolbar.align(), look.stockRight ? GpuToolbar::ALIGN_LEFT : GpuToolbar::ALIGN_RIGHT);
            // The toolbar takes the edge opposite the stock. With the stock on the right its left
            // side is at 0; with the stock on the left its right side is at the screen's width,
            // 1280 here. One pixel is allowed for the end of the slide.
            EXPECT_NEAR(look.stockRight ? toolbar.x() : toolbar.x() + toolbar.width(), look.stockRight ? 0 : look.width, 1);
        } else {
            EXPECT_EQ(toolbar.align(), GpuToolbar::ALIGN_BOTTOM);
            EXPECT_NEAR(toolbar.y() + toolbar.height(), look.height, 1);
        }
        EXPECT_EQ(spider->toolbarActBtn()->visible(), !large);
        if (!large) {
            const double toggle = spider->toolbarActBtn()->x() + spider->toolbarActBtn()->width() / 2;
            // Compares two truths: the toggle's centre is in the left half exactly when the stock
            // is on the right.
            EXPECT_EQ(toggle < look.width / 2.0, look.stockRight) << "the toggle stands away from the stock";
        }
        expectEverythingLaidOut();
        shoot(look.name);
        // Ends this application before the next round builds another, and puts the settings back.
        TearDown();
    }
}

// Turning the phone re-lays every element for the landscape layout, and back again.
TEST_F(SpiderTableTest, AResizeFromPortraitToLandscapeReLaysEveryElement) {
    SettingManager::statusWallpaper = 7;
    start(360, 640);
    layOutSampleTable();
    // Copied before the turn, because layout answers for the present screen and the portrait
    // values are gone afterwards.
    const Point portraitStock = layout("stockPos");
    const Point portraitTime = layout("baseTimePos");
    const int portraitTiles = int(spider->wallpaper().bgImages().size());
    harness->resize(640, 360);
    harness->step(16, 4);
    ASSERT_EQ(Spider::SCRSIZE_CX, 640);
    EXPECT_EQ(spider->layoutType(), Spider::LAYOUTTYPE_SMALL_LANDSCAPE);
    // expectEverythingLaidOut compares the table with the layout now in force, so it would also
    // pass if neither had changed. These two checks show that the layout itself is a new one.
    EXPECT_NE(layout("stockPos").y, portraitStock.y);
    EXPECT_NE(layout("baseTimePos").y, portraitTime.y);
    // The scale is the screen's short side over 320, here 1.125, which puts the toggle checked
    // below at 12 * 1.125 = 13.5.
    EXPECT_NEAR(spider->uiScale(), 360.0 / 320, 1e-9);
    expectEverythingLaidOut();
    EXPECT_NE(int(spider->wallpaper().bgImages().size()), 0);
    EXPECT_EQ(spider->toolbarActBtn()->y(), 12 * spider->uiScale());
    // The place is cut to a whole pixel: 70 * 640 / 480 is 93.33, so 93.
    EXPECT_EQ(AdManager::curManager().adFloatPosLandscape->x, int(70 * 640 / 480.0));
    // The touch areas stay below every card.
    const int bottom = spider->getBottomCardIndex();
    for (const auto& space : spider->tableauSpaces()) EXPECT_LT(spider->baseSprite()->getChildIndex(space), bottom);
    shoot("resized_to_landscape");
    harness->resize(360, 640);
    harness->step(16, 4);
    expectEverythingLaidOut();
    // Going back must give the first number of tiles again; more would mean that tiles of the
    // earlier layouts were left in place.
    EXPECT_EQ(int(spider->wallpaper().bgImages().size()), portraitTiles);
    EXPECT_EQ(spider->toolbarActBtn()->y(), 62 * spider->uiScale());
}

// The half-size banner centred across the top follows the screen when it turns.
TEST_F(SpiderTableTest, AnOpenIconBannerIsShownAgainAtTheNewSize) {
    start(360, 640);
    // An x of 20 is what centres a banner 320 wide on a screen of 360. After the turn the same
    // rule gives 160, so a banner kept at its old x fails.
    ASSERT_TRUE(GameScreen::commands->createIconBannerY(rt::gpu::Rectangle{20, 0, 320, 50}, true));
    harness->resize(640, 360);
    harness->step(16, 4);
    ASSERT_TRUE(GameScreen::commands->webView());
    const auto rect = GameScreen::commands->webViewRect();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, (640 - 320) / 2);
    EXPECT_EQ(rect->y, 0);
    EXPECT_EQ(rect->width, 320);
    // The second turn checks the other side of the rule: a resize brings back an open banner, but
    // not one closed before it.
    GameScreen::commands->deleteIconBanner();
    harness->resize(360, 640);
    harness->step(16, 4);
    EXPECT_FALSE(GameScreen::commands->webView()) << "a closed banner stays closed";
}

// The settings screen re-lays the table the same way when the stock changes sides.
TEST_F(SpiderTableTest, ChangingTheStockSideMovesTheToolbarAndTheColumns) {
    start(1280, 800);
    layOutSampleTable();
    // Kept as a number, since the card itself moves when the layout changes.
    const double column0 = spider->tableaus()[0][0]->x();
    EXPECT_EQ(spider->toolbar()->align(), GpuToolbar::ALIGN_LEFT);
    SettingManager::statusLayout = SettingManager::LAYOUTTYPE_LEFT;
    // The setting alone re-lays nothing; this call makes the game read it and place everything
    // again, with the screen size unchanged.
    spider->scrSizeChanged();
    harness->step(16, 2);
    EXPECT_EQ(spider->toolbar()->align(), GpuToolbar::ALIGN_RIGHT);
    EXPECT_NEAR(spider->toolbar()->x() + spider->toolbar()->width(), 1280, 1);
    // The toolbar leaves the left edge for the right one, so the columns move left by 80 design
    // units, cut to whole pixels after scaling.
    EXPECT_NEAR(column0 - spider->tableaus()[0][0]->x(), int(80 * spider->uiScale()), 1e-9);
    expectEverythingLaidOut();
    // 640 is the middle of the screen, so the stock is now in the left half.
    EXPECT_LT(layout("stockPos").x, 640);
}

TEST_F(SpiderTableTest, TheToggleShowsAndHidesTheToolbarAndStandsAwayFromTheStock) {
    SettingManager::statusLayout = SettingManager::LAYOUTTYPE_LEFT;
    start(800, 480);
    const auto& toggle = *spider->toolbarActBtn();
    const auto& toolbar = *spider->toolbar();
    EXPECT_NEAR(toggle.x() + toggle.width(), 800 - 12, 1e-9);   // 8 design units at ui 1.5
    EXPECT_FALSE(toolbar.shown());
    EXPECT_GE(toolbar.y(), 480) << "hidden at once, below the screen";
    harness->tap(float(toggle.x() + 5), float(toggle.y() + 5));
    // shown() tells where the toolbar is heading, not where it is: it changes with the tap, while
    // the position is checked after 25 frames of sliding. The last tap likewise checks the state
    // without waiting.
    EXPECT_TRUE(toolbar.shown());
    harness->step(16, 25);
    EXPECT_NEAR(toolbar.y() + toolbar.height(), 480, 1);
    harness->tap(float(toggle.x() + 5), float(toggle.y() + 5));
    EXPECT_FALSE(toolbar.shown());
}

TEST_F(SpiderTableTest, JokerBadgesAndColumnTouchAreas) {
    start(540, 960);
    shoot("start_idle");
    const auto jokerButton = spider->toolbar()->getItem(Spider::TOOLBTN_JOKER);
    const auto& badges = spider->toolbarJokers();
    ASSERT_EQ(badges.size(), 3u);
    // A badge's position is its centre, so half its size is taken off to get the left and top
    // edges. Each later badge starts 4 units further left than the one before, leaving a strip of
    // the earlier one in view.
    const double lefts[] = {12, 8, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(badges[i]->parent().get(), jokerButton.get());
        EXPECT_NEAR(badges[i]->x() - badges[i]->width() / 2, lefts[i], 1e-9);
        EXPECT_NEAR(badges[i]->y() - badges[i]->height() / 2, 0, 1e-9);
        // The first badge has none before it and is compared with -1, which any valid child index
        // exceeds.
        EXPECT_GT(jokerButton->getChildIndex(badges[i]), i ? jokerButton->getChildIndex(badges[i - 1]) : -1)
            << "each new one over the earlier ones";
    }
    ASSERT_EQ(spider->tableauSpaces().size(), 10u);
    for (int c = 0; c < 10; ++c) {
        const auto& space = spider->tableauSpaces()[c];
        EXPECT_EQ(space->parent().get(), spider->baseSprite().get());
        // The area is invisible but still takes touches, which is how an empty column can be
        // tapped.
        EXPECT_EQ(space->alpha(), 0);
        EXPECT_TRUE(space->touchable());
    }
    // Clearing the table takes badges and areas away; preparing it gives three badges again.
    spider->clearStage(true);
    EXPECT_TRUE(spider->toolbarJokers().empty());
    EXPECT_TRUE(spider->tableauSpaces().empty());
    EXPECT_FALSE(spider->wallpaper().bgQuad() == nullptr) << "a restart keeps the wallpaper";
    // prepareStage fills in what clearStage(true) took away. Exact counts are checked, so
    // leftovers added to the new badges or areas would fail too.
    spider->prepareStage("");
    EXPECT_EQ(spider->toolbarJokers().size(), 3u);
    EXPECT_EQ(spider->tableauSpaces().size(), 10u);
}

TEST_F(SpiderTableTest, MessagesInEnglishAndJapanese) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // The language is given to the harness when it is built, so each round starts the
        // application afresh.
        start(360, 640, language);
        layOutSampleTable();
        const bool english = std::string(language) == "en";
        spider->showMessage(english ? "You cannot deal new cards\nwhen there are empty columns."
                                    : "空いている列があるときは\n新しいカードを配れません。");
        // By the end of these 25 frames, 400 ms, the box has faded in and holds its full opacity
        // of 0.8.
        harness->step(16, 25);
        const FadingMessage* box = spider->message();
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->base()->alpha(), 0.8, 1e-9);
        // Centred on the screen, every line inside its box.
        EXPECT_NEAR(box->base()->y() + box->quad()->height() / 2, 320, 1e-9);
        // The text is split at its line break and each line is measured by itself against the
        // screen's width of 360, so one line too wide in either language fails.
        for (const auto& line : box->texts()) {
            const auto bounds = line->textBounds();
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.x + bounds.width, 360);
        }
        shoot(std::string("message_") + language);
        TearDown();
    }
}

}
