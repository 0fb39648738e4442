#pragma once
// The real game driven as a player drives it: taps on the dialogs, the toolbar, the menu and the
// Settings screen, touches on the cards, the Back key. After each return to the table,
// expectTableAsDrawn checks the picture on screen rather than the model: every face-down card and
// the stock show the back the settings choose (against the atlas's own picture of it), the
// counters and the toolbar show, and the frame equals a whole new drawing of the scene. Each
// check saves its screenshot under the round's scratch folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Main.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/spider/SpiderState.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "support/FakeWeb.h"
#include "support/Harness.h"

class GpuMenu;
class ListPanelItem;
namespace rt::gpu {
class DisplayObject;
class TextureAtlas;
}

namespace testsupport {

class PlayerRound {
public:
    using Spider = ComSpiderSolitaire;
    using CardPtr = ComMobileSolitaire::CardPtr;

    // A phone screen in one language.
    struct Screen {
        std::string language;
        int width = 360;
        int height = 640;
        std::string name() const;   // "en_360x640"
        friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name(); }
    };

    // The round's home (its stored records) and its screenshots go to scratch folders of that name.
    explicit PlayerRound(const std::string& name);
    ~PlayerRound();
    PlayerRound(const PlayerRound&) = delete;
    PlayerRound& operator=(const PlayerRound&) = delete;

    // Stores the game the next launch takes up.
    void storeGame(const SpiderState& state);
    // Starts the application on the round's home, with fake web views when `fakeWeb`.
    void launch(const Screen& screen, bool fakeWeb = true);
    // Stops it in the order its parts depend on; the home stays for the next launch.
    void end();

    // --- running ---
    bool runUntil(const std::function<bool()>& done, int frames = 900);
    void settle();   // until the game waits for the player with nothing moving
    void tapAt(rt::gpu::Point point);
    void tapCentre(const rt::gpu::DisplayObject& object, double across = 0.5);
    void shoot(const std::string& name);

    // --- the New Game dialog (row -1: Cancel), the toolbar and the menu ---
    void answerNewGame(int row);
    void pressToolbar(int index);   // shows the toolbar with its toggle first when it is hidden
    void chooseRow(const std::shared_ptr<GpuMenu>& menu, int row);
    void openMenuRow(int row);      // the toolbar's menu button, then the row
    void retry(int answer);         // the menu's Retry, then No (0) or Yes (1) when it asks

    // --- play ---
    rt::gpu::Point centre(const CardPtr& card) const;
    rt::gpu::Point edge(const CardPtr& card) const;   // the top strip, which shows under the next card
    rt::gpu::Point dropPoint(int column) const;       // where a held run lands on that column
    const CardPtr& top(int column) const;
    void dragMove(const CardPtr& head, int to, bool thenSettle = true);
    void tapMove(const CardPtr& head, int to);
    void balloonMove(const CardPtr& head, int to);
    void dealRow();

    // --- the Settings screen ---
    void openSettings();
    void closeSettingsWithX();
    void closeSettingsWithBack();
    ListPanelItem& settingsRow(int index);   // scrolled into view
    void tapSettingsSwitch(int index);
    void tapLayoutSegment(double across);
    void dragVolume(int index, double to);   // 0 .. 1 along the bar
    void openPicker(int rowIndex);
    void cancelPicker();
    void pickCell(int cell);

    // --- what the screen shows ---
    // The table as a player sees it once play is back and any notice over it has faded: see the
    // file's head. `step` names the
    // screenshot and every failure.
    void expectTableAsDrawn(const std::string& step);
    // The table as drawn equals the table a new start draws from the game it saves, the timer's
    // digits aside: the application is sent to the background and started again on its home.
    void expectSameAfterARestart(const std::string& step);
    // Every face-down card on the table and the stock's top show the current back.
    void expectBacksShow(const std::string& step);
    // The last frame's pixels in the object's box change when a new drawing leaves the object
    // out: it is drawn.
    bool drawn(rt::gpu::DisplayObject& object);
    // How far the screen differs from `before` outside `left` (a box that may change, as the
    // timer does), as a share of the screen.
    double changedShare(const rt::draw::BitmapData& before, const rt::gpu::Rectangle& left = {}) const;
    // The back texture the settings choose, from the game's atlas file, not the game's textures.
    std::string currentBackName() const;

    std::unique_ptr<Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
    std::unique_ptr<FakeWeb> web;
    std::filesystem::path home;
    std::filesystem::path shots;
    int shotCount = 0;

private:
    std::shared_ptr<rt::gpu::TextureAtlas> referenceAtlas();
    // Share of sample points of the card's back, down to `bottom` in its texture, that show the
    // current back in the shot.
    double backMatch(const rt::draw::BitmapData& shot, const CardPtr& card, double bottom);

    Screen _screen;
    bool _fakeWeb = true;
    std::shared_ptr<rt::gpu::TextureAtlas> _reference;
    std::string _referenceName;
};

}
