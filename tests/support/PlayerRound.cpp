/*
 * Plays the solitaire game from a test the way a player does: it launches the game on a harness,
 * sends taps, drags and holds at the places where objects are drawn, and steps frames until a
 * condition holds. The launch sets up harness, main and spider, and the other methods work on
 * those, so a launch has to come first. Most gestures end in a bounded wait, so that the next one
 * finds the game ready for input. The last group of methods judges screenshots, comparing card
 * backs with atlas files loaded separately, and a new start with the table before it.
 */
#include "support/PlayerRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/solitaire/FadingMessage.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/RealGameRun.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SettingsView.h"
#include "game/solitaire/spider/SettingTesting.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/GpuStatusUI.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuImageSelection.h"
#include "game/ui/GpuImageSelectionItem.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuMenuItem.h"
#include "game/ui/GpuRadioDialog.h"
#include "game/ui/GpuSlider.h"
#include "game/ui/GpuToggleSwitch.h"
#include "game/ui/GpuToolbar.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/StaleFrame.h"
#include "support/TestPaths.h"

namespace testsupport {

namespace {

// Filtering and the card's place between pixels blur the back a little; a missing back shows the
// table, which is nowhere near.
constexpr int CHANNEL_TOLERANCE = 24;
// Least share of sampled points that must match. A whole card gives up to 18 points, so 15 pass
// (0.83) and 14 fail (0.78); a strip gives up to 6, so 5 pass and 4 fail.
constexpr double BACK_MATCH = 0.8;

// Compares the three low bytes one by one and ignores the top byte, alpha. The tolerance is
// inclusive: a difference of 24 in a channel still counts as near, 25 does not.
bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > CHANNEL_TOLERANCE) return false;
    return true;
}

bool onScreen(const rt::draw::BitmapData& shot, int x, int y) { return x >= 0 && y >= 0 && x < shot.width() && y < shot.height(); }

}

std::string PlayerRound::Screen::name() const { return language + "_" + std::to_string(width) + "x" + std::to_string(height); }

// The game's home and the screenshots get separate scratch directories. The empty trace sink is
// process-wide and stays until the destructor takes it out.
PlayerRound::PlayerRound(const std::string& name)
    : home(testpaths::scratchDir(name + "_home")), shots(testpaths::scratchDir(name)) {
    rt::app::setTraceSink([](const std::string&) {});
}

// The game ends first, while the settings it runs with are still in place. What follows is static
// state that outlives this object, so leaving any of it set would carry it into the next test in
// the same process.
PlayerRound::~PlayerRound() {
    end();
    rt::app::setTraceSink(nullptr);
    GameScreen::mobileid.clear();
    GameSetting::serverURL.clear();
    GameSetting::makerURL.clear();
    Spider::setRandomSource({});
    settingtest::defaults();
}

// Puts a saved game into the store under this round's home. Call it before launch, which selects
// the same home, so that the record is there when the game starts.
void PlayerRound::storeGame(const SpiderState& state) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
    rt::store::LocalStore store(rt::fs::Directories::current().userDirectory().root());
    ASSERT_TRUE(store.setItem(Main::RECORD_SAVE, std::string(rt::xml::Document::DECLARATION) + "\n<data>" +
                                                     SpiderSaveDocument::write(state) + "</data>"));
}

// Directories must point at the scratch home before the harness and Main are built. Screen and
// fakeWeb are kept so that a restart can repeat the same launch. A failed assertion only returns
// from here, so callers should wrap the call in ASSERT_NO_FATAL_FAILURE, as
// expectSameAfterARestart does.
void PlayerRound::launch(const Screen& screen, bool fakeWeb) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
    _screen = screen;
    _fakeWeb = fakeWeb;
    // Built before the game so that it is already there when Main starts; end() releases it after
    // the game for the same reason.
    if (fakeWeb) web = std::make_unique<FakeWeb>();
    harness = std::make_unique<Harness>(screen.width, screen.height, screen.language);
    main = std::make_unique<Main>(harness->app());
    harness->step(16, 4);
    spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
    ASSERT_TRUE(spider);
}

// Can be called with no game running: the null harness skips the teardown, and resetting an empty
// web does nothing. The destructor relies on this.
void PlayerRound::end() {
    if (harness) solitairetest::endRealGame(spider, main, harness);
    web.reset();
}

// --- running ---

// The score server answers in real time while the game's clock is the harness's: the frames
// of the send wait a little for it.
bool PlayerRound::runUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame, so nothing is stepped if it already holds, and
    // once more after the loop, so a condition met by the very last frame still counts.
    for (int i = 0; i < frames && !done(); ++i) {
        harness->step();
        if (spider && spider->currentStep() == Spider::STEP_SHOWSCORE_SEND) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Both conditions are needed: the step can already be STEP_MAIN while cards are still moving, and
// a tap aimed at a moving card could miss it.
void PlayerRound::settle() {
    ASSERT_TRUE(runUntil([&] { return spider->currentStep() == Spider::STEP_MAIN && spider->tweenCount() == 0; }))
        << "the game waits for the player; step " << spider->currentStep();
}

void PlayerRound::tapAt(rt::gpu::Point point) { harness->tap(float(point.x), float(point.y)); }

// The box is in stage coordinates, the ones the harness taps in. Across is a fraction of the
// width, while the height is always the middle: a box at x 100, 200 wide, with across 0.6 is
// tapped at x 220.
void PlayerRound::tapCentre(const rt::gpu::DisplayObject& object, double across) {
    const auto box = object.bounds(nullptr);
    harness->tap(float(box.x + box.width * across), float(box.y + box.height / 2));
}

void PlayerRound::shoot(const std::string& name) {
    char number[16];
    // The counter goes up before it is used, so the first picture is 01_ and the files sort in the
    // order they were taken, up to 99.
    std::snprintf(number, sizeof number, "%02d_", ++shotCount);
    harness->saveScreenshot(shots / (number + name + ".png"));
}

// --- dialogs, toolbar, menu ---

void PlayerRound::answerNewGame(int row) {
    ASSERT_TRUE(runUntil([&] { return spider->radioDialog() != nullptr; })) << "the New Game dialog opens";
    const auto dialog = spider->radioDialog();
    harness->step(16, 30);   // slid in
    // A row of 0 or more is tapped, checked and confirmed with the dialog's last button; a
    // negative row leaves the choice alone and presses the first button.
    if (row >= 0) {
        tapCentre(*dialog->list()->getItemAt(row), 0.6);
        harness->step(16, 2);
        ASSERT_TRUE(dialog->list()->getItemAt(row)->checked()) << "the tapped row is checked";
        tapCentre(*dialog->buttons().back());
    } else {
        tapCentre(*dialog->buttons().front());
    }
    ASSERT_TRUE(runUntil([&] { return !spider->radioDialog(); })) << "the dialog goes";
}

void PlayerRound::pressToolbar(int index) {
    const auto& toolbar = spider->toolbar();
    ASSERT_TRUE(toolbar);
    // The toggle works both ways, so it is tapped only when the bar is hidden; tapping it with the
    // bar shown would put the bar away.
    if (!toolbar->shown()) {
        tapCentre(*spider->toolbarActBtn());
        harness->step(16, 30);
        ASSERT_TRUE(toolbar->shown()) << "the toggle brings the toolbar";
    }
    tapCentre(*toolbar->getItem(index));
}

void PlayerRound::chooseRow(const std::shared_ptr<GpuMenu>& menu, int row) {
    ASSERT_TRUE(menu);
    // The menu object can exist before it is shown, so its rows are tapped only after that.
    ASSERT_TRUE(runUntil([&] { return menu->shown(); }));
    tapCentre(*menu->getButtonAt(row));
}

void PlayerRound::openMenuRow(int row) {
    pressToolbar(Spider::TOOLBTN_MENU);
    chooseRow(spider->menu(), row);
}

void PlayerRound::retry(int answer) {
    // Read before the menu opens, because the retry itself can change the move count. With no
    // moves made no question is expected, and answer goes unused.
    const bool asks = spider->moves() > 0;
    openMenuRow(0);
    if (asks) {
        ASSERT_TRUE(runUntil([&] { return spider->menuRetry() != nullptr; })) << "Retry asks";
        chooseRow(spider->menuRetry(), answer);
        ASSERT_TRUE(runUntil([&] { return !spider->menuRetry(); }));
    }
    settle();
}

// --- play ---

rt::gpu::Point PlayerRound::centre(const CardPtr& card) const {
    // A card's x and y are its middle, in the coordinates of the base sprite.
    return spider->baseSprite()->localToGlobal({card->x(), card->y()});
}

rt::gpu::Point PlayerRound::edge(const CardPtr& card) const {
    const auto c = centre(card);
    // Three pixels below the card's upper edge, the strip that stays visible when the next card
    // lies over it. A card 100 high with its centre at y 300 is touched at 253.
    return {c.x, c.y - spider->layoutPoint("cardSize").value().y / 2 + 3};
}

rt::gpu::Point PlayerRound::dropPoint(int column) const {
    const auto& pile = spider->tableaus().at(size_t(column));
    const auto at = pile.empty() ? spider->baseSprite()->localToGlobal(spider->getTableauCardPos(column, 0).value())
                                 : centre(pile.back());
    // One card height below the last card's centre, or below the first card's place in an empty
    // column, so the finger ends at the pile's lower end.
    return {at.x, at.y + spider->layoutPoint("cardSize").value().y};
}

// The column must hold a card, since back() has no meaning on an empty pile; dropPoint checks for
// that itself.
const PlayerRound::CardPtr& PlayerRound::top(int column) const { return spider->tableaus().at(size_t(column)).back(); }

void PlayerRound::dragMove(const CardPtr& head, int to, bool thenSettle) {
    // The column's last card is free and is taken by its centre. A head with cards on it is
    // covered there, and a touch would pick up the card above, so it is taken by its edge.
    const auto from = head == top(spider->game().place(head->id)->column) ? centre(head) : edge(head);
    const auto at = dropPoint(to);
    harness->drag({float(from.x), float(from.y)}, {float(at.x), float(at.y)});
    if (thenSettle) settle();
}

// Two taps: the first selects the run, the second, on the target column's last card, moves it. The
// target column therefore can't be empty; use dragMove for that.
void PlayerRound::tapMove(const CardPtr& head, int to) {
    tapAt(head == top(spider->game().place(head->id)->column) ? centre(head) : edge(head));
    settle();
    ASSERT_EQ(spider->selectedCard(), head) << "the tap selects the card";
    tapAt(centre(top(to)));
    settle();
}

// Held still on its column's top the balloon opens; sliding up reaches the run's head, sliding
// sideways takes the run out, and the finger carries it to the column.
void PlayerRound::balloonMove(const CardPtr& head, int to) {
    const auto place = spider->game().place(head->id).value();
    const int last = int(spider->tableaus().at(size_t(place.column)).size()) - 1;
    auto finger = centre(top(place.column));
    harness->touchBegin(0, float(finger.x), float(finger.y));
    harness->step(16, 32);
    ASSERT_EQ(spider->currentStep(), Spider::STEP_ZOOMING) << "the balloon opens";
    shoot("balloon_open");
    // The extra half pixel keeps each move past the threshold after the position has been rounded
    // to float.
    const double step = spider->zoomingThreshold() + 0.5;   // touches arrive as floats
    // One move per card between the top and the head. In a column of 10 with the head at index 6,
    // last is 9 and three moves bring the zoomed index to 6.
    for (int i = last; i > place.index; --i) {
        finger.y -= step;
        harness->touchMove(0, float(finger.x), float(finger.y));
    }
    ASSERT_EQ(spider->zoomingIndex(), place.index);
    finger.x += 2 * step;
    harness->touchMove(0, float(finger.x), float(finger.y));
    ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN) << "sideways takes the run out";
    const auto at = dropPoint(to);
    // The touch begun above is still down here, so this carries the run on; the release at the
    // same point drops it.
    harness->touchMove(0, float(at.x), float(at.y));
    harness->touchEnd(0, float(at.x), float(at.y));
    settle();
}

// Needs at least one card left in the stock.
void PlayerRound::dealRow() {
    tapAt(centre(spider->stocks().back()));
    settle();
}

// --- Settings ---

void PlayerRound::openSettings() {
    pressToolbar(Spider::TOOLBTN_SETTING);
    ASSERT_TRUE(runUntil([&] { return spider->settingsView() != nullptr; })) << "the gear opens Settings";
    harness->step(16, 30);   // slid up
}

void PlayerRound::closeSettingsWithX() {
    tapCentre(*spider->settingsView()->closeButton().button);
    ASSERT_TRUE(runUntil([&] { return !spider->settingsView(); })) << "x closes Settings";
}

void PlayerRound::closeSettingsWithBack() {
    harness->back();
    ASSERT_TRUE(runUntil([&] { return !spider->settingsView(); })) << "Back closes Settings";
    // Back must be used up by the open view and not reach the application as a request to quit.
    ASSERT_FALSE(harness->app().exiting());
}

ListPanelItem& PlayerRound::settingsRow(int index) {
    const auto& list = spider->settingsView()->list();
    const auto row = list->getItemAt(index);
    // Scrolls the row to the top of the list as far as the list allows. With a height of 400, a
    // full height of 1000 and a row at 750, -750 is held at -600 and the row shows at 150. When
    // everything fits, the lower limit is 0 and the list stays put, which also keeps the clamp's
    // limits in order.
    list->base()->setY(std::clamp(-row->y(), std::min(0.0, list->height() - list->fullHeight()), 0.0));
    harness->step(16, 2);
    return *row;
}

void PlayerRound::tapSettingsSwitch(int index) {
    tapCentre(*settingsRow(index).toggleSwitch());
    harness->step(16, 2);
}

void PlayerRound::tapLayoutSegment(double across) {
    tapCentre(*settingsRow(SettingsView::ITEMINDEX_LAYOUT).buttonBar(), across);
    harness->step(16, 2);
}

void PlayerRound::dragVolume(int index, double to) {
    // settingsRow scrolls the list, so the bounds of thumb and bar have to be read after it.
    const auto& slider = *settingsRow(index).slider();
    const auto thumb = slider.thumb()->bounds(nullptr);
    const auto bar = slider.bounds(nullptr);
    const float y = float(thumb.y + thumb.height / 2);
    // From the thumb's middle to a fraction of the bar, at constant height: a bar at x 50, 200
    // wide, with to 0.25 ends the drag at x 100.
    harness->drag({float(thumb.x + thumb.width / 2), y}, {float(bar.x + bar.width * to), y});
    harness->step(16, 2);
}

void PlayerRound::openPicker(int rowIndex) {
    tapCentre(*settingsRow(rowIndex).image());
    ASSERT_TRUE(runUntil([&] { return spider->settingsView()->picker() != nullptr; }));
    harness->step(16, 25);   // slid in
}

void PlayerRound::cancelPicker() {
    tapCentre(*spider->settingsView()->picker()->cancel());
    ASSERT_TRUE(runUntil([&] { return !spider->settingsView()->picker(); }));
    harness->step(16, 25);
}

void PlayerRound::pickCell(int cell) {
    const auto& item = *spider->settingsView()->picker()->items().at(size_t(cell));
    const auto box = item.bounds(nullptr);
    // The picker isn't scrolled here, so a cell below the stage's lower edge would be tapped
    // outside the screen; this reports it by number.
    ASSERT_LE(box.y + box.height, harness->app().stageHeight()) << "cell " << cell << " shows";
    tapCentre(item);
    ASSERT_TRUE(runUntil([&] { return !spider->settingsView()->picker(); }));
    harness->step(16, 25);
}

// --- what the screen shows ---

std::string PlayerRound::currentBackName() const {
    char name[24];
    // Two digits at least, as the atlas names its textures: 3 gives card_back03.
    std::snprintf(name, sizeof name, "card_back%02d", SettingManager::statusCardback);
    return name;
}

std::shared_ptr<rt::gpu::TextureAtlas> PlayerRound::referenceAtlas() {
    const std::string name = Spider::largeScreen() ? Spider::TEXTURE_M : Spider::TEXTURE_S;
    // Loaded once and kept until the game's texture set changes, for instance after a launch with
    // another screen size.
    if (!_reference || _referenceName != name) {
        const auto dir = testpaths::assetDir();
        _reference = rt::gpu::TextureAtlas::fromFiles(dir / (name + ".png"), dir / (name + ".xml"));
        _referenceName = name;
    }
    return _reference;
}

// Returns the share of sampled points, 0 to 1, whose colour on the screen fits the current back.
// Bottom is the height that shows, in texture pixels from the card's upper edge. An unknown
// texture or no usable point gives 0, which callers see as a missing back.
double PlayerRound::backMatch(const rt::draw::BitmapData& shot, const CardPtr& card, double bottom) {
    const auto back = referenceAtlas()->getTexture(currentBackName());
    if (!back) return 0;
    const auto& atlas = back->bitmapData();
    const auto& region = back->region();
    const double w = back->width(), h = back->height();
    // A card that shows whole is sampled over its middle; a strip above the next card along its middle.
    const bool whole = bottom >= h;
    const std::vector<double> rows = whole ? std::vector<double>{0.25 * h, 0.5 * h, 0.75 * h} : std::vector<double>{bottom / 2};
    int counted = 0, matched = 0;
    for (const double v : rows)
        for (int column = 0; column < 6; ++column) {
            // Six columns from 0.2 to 0.8 of the width, which keeps clear of the card's sides.
            const double u = w * (0.2 + 0.12 * column);
            const int tx = int(region.x + u), ty = int(region.y + v);
            if ((atlas.getPixel32(tx, ty) >> 24) != 0xFF) continue;   // the rounded corners let the table through
            // The card's origin is its middle, so half the size is taken off; the added 0.5 aims
            // at the centre of the texel. With w 70 and u 22.4 the local x is -35 + 22 + 0.5 =
            // -12.5.
            const auto at = card->localToGlobal({-w / 2 + std::floor(u) + 0.5, -h / 2 + std::floor(v) + 0.5});
            // A point outside the picture is left out of the count, so it neither helps nor hurts
            // the share.
            if (!onScreen(shot, int(at.x), int(at.y))) continue;
            ++counted;
            // A card between pixels, or scaled, blends a texel with its neighbours; a strip a few
            // pixels high blends the back's edge rows. What shows lies within the colours of those.
            const uint32_t shown = shot.getPixel32(int(at.x), int(at.y));
            // Rows of the atlas to look at around the sample. For a strip 8 high, v is 4, giving 4
            // rows above and 5 below, which takes in the whole strip and a little past its lower
            // edge.
            const int above = whole ? 1 : int(v), below = whole ? 1 : int(std::ceil(bottom - v)) + 1;
            bool found = true;
            for (int shift = 0; shift < 24; shift += 8) {
                int low = 255, high = 0;
                for (int dy = -above; dy <= below; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int c = int((atlas.getPixel32(tx + dx, ty + dy) >> shift) & 0xFF);
                        low = std::min(low, c);
                        high = std::max(high, c);
                    }
                const int c = int((shown >> shift) & 0xFF);
                // Each channel is judged on its own: neighbours from 100 to 140 allow 76 to 164 on
                // the screen.
                found = found && c >= low - CHANNEL_TOLERANCE && c <= high + CHANNEL_TOLERANCE;
            }
            matched += found;
        }
    return counted ? double(matched) / counted : 0;
}

void PlayerRound::expectBacksShow(const std::string& step) {
    const auto shot = harness->screenshot();
    const double h = referenceAtlas()->getTexture(currentBackName())->height();
    int checked = 0, faceDown = 0;
    std::string missing;
    for (int c = 0; c < Spider::TABLEAU_COUNT; ++c) {
        const auto& pile = spider->tableaus().at(size_t(c));
        for (size_t i = 0; i < pile.size(); ++i) {
            if (!pile[i]->backside()) continue;
            ++faceDown;
            // The next card covers all but the strip above it.
            const double shows = i + 1 < pile.size() ? (pile[i + 1]->y() - pile[i]->y()) / pile[i]->scaleY() : h;
            // The gap to the next card is divided by the card's scale to get texture pixels: 12 at
            // scale 0.5 is 24. Under 3 there is too little of the back to judge.
            if (shows < 3) continue;
            ++checked;
            if (backMatch(shot, pile[i], shows) < BACK_MATCH) missing += " " + std::to_string(c) + ":" + std::to_string(i);
        }
    }
    // Without this, a table whose face-down cards are all too well covered would pass with nothing
    // checked.
    EXPECT_TRUE(faceDown == 0 || checked > 0) << step << ": no face-down card shows enough to check";
    EXPECT_EQ(missing, "") << step << ": these face-down cards (column:index) of " << checked << " do not show " << currentBackName();
    if (!spider->stocks().empty()) {
        EXPECT_GE(backMatch(shot, spider->stocks().back(), h), BACK_MATCH)
            << step << ": the stock does not show " << currentBackName();
    }
}

// The last frame stands for the drawing with the object; the caller has checked it is whole.
bool PlayerRound::drawn(rt::gpu::DisplayObject& object) {
    if (!object.visible()) return false;
    auto* scene = rt::gpu::Scene::current();
    const auto with = harness->screenshot();
    // The same scene is rendered without the object and compared inside its box, so an object that
    // is visible by its flag but covered, or fully transparent, counts as not drawn. Visibility is
    // restored and the scene rendered again before the comparison, so both ways out leave the
    // screen as it was.
    object.setVisible(false);
    scene->renderWhole();
    const auto without = harness->screenshot();
    object.setVisible(true);
    scene->renderWhole();
    const auto box = object.bounds(nullptr);
    for (int y = std::max(0, int(box.y)); y < std::min(with.height(), int(box.y + box.height)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(with.width(), int(box.x + box.width)); ++x)
            if (with.getPixel32(x, y) != without.getPixel32(x, y)) return true;
    return false;
}

double PlayerRound::changedShare(const rt::draw::BitmapData& before, const rt::gpu::Rectangle& left) const {
    const auto now = harness->screenshot();
    // Pictures of different sizes can't be compared pixel by pixel and count as wholly changed.
    if (now.width() != before.width() || now.height() != before.height()) return 1;
    int changed = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            changed += !left.contains({x + 0.5, y + 0.5}) && !near(now.getPixel32(x, y), before.getPixel32(x, y));
    // The share is of the whole picture, the left-out rectangle included: 768 changed pixels in
    // 320 by 240 give 0.01.
    return double(changed) / (now.width() * now.height());
}

void PlayerRound::expectSameAfterARestart(const std::string& step) {
    settle();
    if (spider->toolbar()->shown()) {   // a small screen starts with the toolbar out of sight
        tapCentre(*spider->toolbarActBtn());
        harness->step(16, 30);
    }
    settle();
    const auto before = harness->screenshot();
    // The clock's counter may differ after the restart, so its area is left out. The box is taken
    // now because end() does away with the game it belongs to.
    const auto time = spider->statusUI("time")->bounds(nullptr);
    shoot(step + "_before_the_restart");
    harness->deactivate();
    ASSERT_TRUE(harness->app().exiting());
    end();
    // The home directory is untouched, so the new game starts from what the old one stored there.
    ASSERT_NO_FATAL_FAILURE(launch(_screen, _fakeWeb));
    settle();
    harness->step(16, 30);
    shoot(step + "_after_the_restart");
    EXPECT_EQ(changedShare(before, time), 0) << step << ": a new start draws another table";
}

void PlayerRound::expectTableAsDrawn(const std::string& step) {
    settle();
    // A notice over the table (the Joker's, a missing address's) hides cards while it shows.
    ASSERT_TRUE(runUntil([&] { return !spider->message() || spider->message()->finished(); })) << step << ": the notice fades";
    shoot(step);
    // Comes before the drawn() checks, which take the last frame as a whole drawing and would
    // otherwise blame a counter for stale pixels.
    expectNothingStale(*harness, step + ": the frame is not a whole new drawing of the table");
    expectBacksShow(step);
    int counters = 0;
    for (const char* name : {"time", "moves", "coins"})
        if (const auto counter = spider->statusUI(name)) {
            ++counters;
            EXPECT_TRUE(drawn(*counter)) << step << ": the counter " << name << " does not show";
        }
    // A counter that doesn't exist is skipped above, so this makes sure that at least two of the
    // three were really checked.
    EXPECT_GE(counters, 2) << step;
    ASSERT_TRUE(spider->toolbarActBtn());
    EXPECT_TRUE(drawn(*spider->toolbarActBtn())) << step << ": the toolbar's toggle does not show";
    const auto& toolbar = spider->toolbar();
    if (toolbar->shown()) EXPECT_TRUE(drawn(*toolbar)) << step << ": the toolbar does not show";
}

}
