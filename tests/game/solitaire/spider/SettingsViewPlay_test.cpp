/*
 * Plays the real game and checks by its pixels that the card backs survive a visit to Settings.
 * The fixture starts the game, and its helpers open Settings from the toolbar, close it, and
 * compare a screenshot with the atlas region of the chosen back. Screen and table draw from the
 * same atlas, so a view that freed a shared texture on closing would spoil the table. The last
 * test starts a game of its own and follows the picker's cell size through a turn of the stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Main.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SettingsView.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuImageSelection.h"
#include "game/ui/GpuImageSelectionItem.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "../RealGameRun.h"
#include "../SpiderNewGame.h"
#include "../SpiderToolbarTouch.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;
using testsupport::Harness;

// How far a shown pixel may stand from the atlas's nearest one (the card is scaled when drawn).
constexpr int TOLERANCE = 40;

// Gives the largest difference among the three low bytes and leaves out the top byte, alpha. For
// example, 0x102030 against 0x103A30 gives 0x3A - 0x20 = 26, which is within TOLERANCE.
int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The real game in play, whose table is checked as drawn each time Settings gives it back.
class SettingsViewPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fills the three members. If the assertion below fails, GoogleTest skips the test body
        // but still runs TearDown.
        solitairetest::startRealGame(harness, main, spider, "settings_play");
        ASSERT_TRUE(spider) << "the game never came into play";
        settle();
    }
    void TearDown() override { solitairetest::endRealGame(spider, main, harness); }

    void settle(int frames = 60) { harness->step(16, frames); }
    // An ASSERT in a helper leaves just the helper, and the calling test goes on.
    void openSettings() {
        solitairetest::pressToolbarButton(*harness, *spider, Spider::TOOLBTN_SETTING);
        settle(30);
        ASSERT_TRUE(spider->settingsView()) << "Settings opened";
    }
    // Bounds taken against nullptr are in the same coordinates as taps and screenshot pixels.
    void tapOn(const rt::gpu::DisplayObject& target) {
        const auto b = target.bounds(nullptr);
        harness->tap(float(b.x + b.width / 2), float(b.y + b.height / 2));
    }
    // Needs Settings to be open, since it goes through settingsView() without a check.
    ListPanelItem& cardRow() { return *spider->settingsView()->list()->getItemAt(SettingsView::ITEMINDEX_CARD); }
    void closeWithCross() {
        tapOn(*spider->settingsView()->closeButton().button);
        settle(40);
        ASSERT_FALSE(spider->settingsView()) << "Settings closed";
    }

    // Whether the shown pixel at (x, y) matches the region's pixel at (u, v) of its size, or one
    // beside it.
    static bool showsRegionPixel(const rt::draw::BitmapData& shot, int x, int y, const rt::gpu::Texture& region,
                                 double u, double v) {
        const auto& atlas = region.bitmapData();
        const auto& r = region.region();
        // The bitmap is the whole atlas, so the position inside the region is moved by the
        // region's own corner.
        const int ax = int(r.x + u * r.width), ay = int(r.y + v * r.height);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Clamped to the region, so that a search at its edge cannot match a pixel of the
                // neighbouring picture in the atlas.
                const int px = std::clamp(ax + dx, int(r.x), int(r.x + r.width) - 1);
                const int py = std::clamp(ay + dy, int(r.y), int(r.y + r.height) - 1);
                if (channelDistance(shot.getPixel32(x, y), atlas.getPixel32(px, py)) <= TOLERANCE) return true;
            }
        return false;
    }
    // The part of a face-down card left in sight (down to the next card of its pile) shows the
    // back's atlas region, sampled across it.
    void expectShowsBack(const rt::draw::BitmapData& shot, const GpuSolitaireCard& card, double visibleHeight,
                         const rt::gpu::Texture& back, const std::string& where) {
        const auto b = card.bounds(nullptr);
        const double h = std::min(visibleHeight, b.height);
        int wrong = 0, samples = 0;
        for (double fx : {0.25, 0.4, 0.5, 0.6, 0.75})
            for (double fy : {0.3, 0.5, 0.7}) {
                const double y = b.y + h * fy;
                ++samples;
                // The sample lies in the visible strip, but v is measured on the whole card. With
                // a card 100 high and a strip of 20, fy 0.5 gives a point 10 below the top and v =
                // 0.1.
                wrong += !showsRegionPixel(shot, int(b.x + b.width * fx), int(y), back, fx, (y - b.y) / b.height);
            }
        // Of the 15 samples, 3 may miss, which leaves room for blending where the scaled picture
        // has fine detail.
        EXPECT_LE(wrong, samples / 5) << where << ": " << wrong << " of " << samples << " samples are not the back";
    }
    // Every face-down card of the columns and the stock's top card show the chosen back.
    void expectBacksShown(const std::string& when) {
        // Atlas names carry two digits: back 4 is card_back04 and back 16 is card_back16.
        const auto back = ComMobileSolitaire::textureAtlas()->getTexture(
            "card_back" + std::string(SettingManager::statusCardback < 10 ? "0" : "") +
            std::to_string(SettingManager::statusCardback));
        ASSERT_TRUE(back);
        const auto shot = harness->screenshot();
        int checked = 0;
        for (std::size_t c = 0; c < spider->tableaus().size(); ++c) {
            const auto& column = spider->tableaus()[c];
            // The last card of a column is left out because no next card marks where its visible
            // part ends. Writing i + 1 on the left also keeps an empty column from wrapping size()
            // - 1 around.
            for (std::size_t i = 0; i + 1 < column.size(); ++i) {
                if (!column[i]->backside()) continue;
                // The next card covers this one from its own top edge down, so the distance
                // between the two tops is the strip in sight.
                const double visible = column[i + 1]->bounds(nullptr).y - column[i]->bounds(nullptr).y;
                expectShowsBack(shot, *column[i], visible, *back, when + ", column " + std::to_string(c));
                ++checked;
            }
        }
        ASSERT_FALSE(spider->stocks().empty());
        const auto& top = *spider->stocks().back();
        expectShowsBack(shot, top, top.bounds(nullptr).height, *back, when + ", the stock");
        // Without this floor a table with no face-down cards would pass with nothing compared.
        EXPECT_GT(checked, 30) << "a fresh deal shows its face-down cards";
    }

    static std::filesystem::path shots() {
        // Static, so the directory is asked for once and both fixture tests save into it.
        static const auto dir = testpaths::scratchDir("settings_play_shots");
        return dir;
    }

    std::unique_ptr<Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

TEST_F(SettingsViewPlayTest, ClosingSettingsUnchangedLeavesEveryBackShownByCrossAndByBack) {
    // A first check before Settings opens, so that a later failure can be laid to the visit and
    // not to the deal.
    expectBacksShown("the fresh deal");
    openSettings();
    closeWithCross();
    expectBacksShown("after the close button");
    harness->saveScreenshot(shots() / "settings_closed.png");
    openSettings();
    harness->back();
    settle(40);
    ASSERT_FALSE(spider->settingsView());
    expectBacksShown("after Back");
    solitairetest::pressToolbarButton(*harness, *spider, Spider::TOOLBTN_NEW);
    solitairetest::startNewGame(*harness, *spider);
    settle(120);
    expectBacksShown("on the next deal");
}

// The picker's cells show the atlas's backs too: opening it, cancelling and picking free none.
TEST_F(SettingsViewPlayTest, PickingABackShowsItInTheCardRowAndOnTheTable) {
    openSettings();
    const int before = SettingManager::statusCardback;
    // Has to differ from the present back, or the checks after the pick would pass without any
    // change.
    const int picked = before == SettingManager::CARDBACK_MIN ? before + 1 : SettingManager::CARDBACK_MIN;
    spider->settingsView()->openPicker(SettingsView::PICKER_CARDBACK);
    settle(30);
    harness->back();   // cancelled
    settle(30);
    spider->settingsView()->openPicker(SettingsView::PICKER_CARDBACK);
    settle(30);
    const auto& picker = spider->settingsView()->picker();
    ASSERT_TRUE(picker);
    std::shared_ptr<GpuImageSelectionItem> cell;
    // Found by its id and not by its position, so the order of the cells does not matter here.
    for (const auto& item : picker->items())
        if (int(item->itemId) == picked) cell = item;
    ASSERT_TRUE(cell);
    tapOn(*cell);
    settle(40);
    ASSERT_FALSE(spider->settingsView()->picker()) << "the picker has gone";
    ASSERT_EQ(SettingManager::statusCardback, picked);

    const auto& row = cardRow().image()->button();
    ASSERT_TRUE(row);
    const auto shot = harness->screenshot();
    harness->saveScreenshot(shots() / "settings_picked.png");
    const auto b = row->bounds(nullptr);
    int wrong = 0;
    // The row shows the picture whole, so the same fractions serve for the screen and for the
    // texture. One of the nine points may miss.
    for (double fx : {0.3, 0.5, 0.7})
        for (double fy : {0.3, 0.5, 0.7})
            wrong += !showsRegionPixel(shot, int(b.x + b.width * fx), int(b.y + b.height * fy), *row->upState(), fx, fy);
    EXPECT_LE(wrong, 1) << "the Card row shows the picked back";

    closeWithCross();
    expectBacksShown("after picking a back");
}

}  // namespace

namespace {

// The card-back cells are half as big again as the table's cards wherever the table stands: a
// turn of the phone with the picker open, and a picker opened again afterwards, follow the
// table's new card size, not the one Settings was opened with.
TEST(SettingsViewPlayTurn, TheCardBackPickerFollowsTheTablesCardSizeAfterATurn) {
    std::unique_ptr<Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
    // Starts on a wide stage of 1000 by 640, so this test runs without the fixture and ends the
    // game itself.
    solitairetest::startRealGame(harness, main, spider, "settings_turn", 1000, 640);
    ASSERT_TRUE(spider) << "the game never came into play";
    harness->step(16, 60);
    solitairetest::pressToolbarButton(*harness, *spider, Spider::TOOLBTN_SETTING);
    harness->step(16, 30);
    const auto settings = spider->settingsView();
    ASSERT_TRUE(settings);
    // Reads the picker and the card size afresh at each call, since a turn changes both. A card 60
    // wide asks for cells 90 wide.
    const auto expectCellsFollowTheTable = [&](const std::string& when) {
        const auto& picker = settings->picker();
        ASSERT_TRUE(picker) << when;
        const auto card = spider->layoutPoint("cardSize");
        ASSERT_TRUE(card);
        EXPECT_DOUBLE_EQ(picker->itemSize().x, card->x * 1.5) << when;
        EXPECT_DOUBLE_EQ(picker->itemSize().y, card->y * 1.5) << when;
        EXPECT_GE(picker->columns(), 4) << when;
    };
    settings->openPicker(SettingsView::PICKER_CARDBACK);
    harness->step(16, 30);
    expectCellsFollowTheTable("landscape");
    harness->resize(414, 736);
    harness->step(16, 30);
    expectCellsFollowTheTable("turned with the picker open");
    harness->saveScreenshot(testpaths::scratchDir("settings_turn_shots") / "card_picker_turned.png");
    // Back takes the picker away and leaves Settings open, so the next picker is built after the
    // turn by a screen that was opened before it.
    harness->back();
    harness->step(16, 30);
    settings->openPicker(SettingsView::PICKER_CARDBACK);
    harness->step(16, 30);
    expectCellsFollowTheTable("opened again");
    solitairetest::endRealGame(spider, main, harness);
}

}  // namespace
