#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCardTarget.h"
#include "game/solitaire/SpiderBackKey.h"
#include "game/solitaire/SpiderFlights.h"
#include "game/solitaire/SpiderJokerSelection.h"
#include "game/solitaire/SpiderScreens.h"
#include "game/solitaire/SpiderSounds.h"
#include "game/solitaire/SpiderSteps.h"
#include "game/solitaire/SpiderToolbar.h"
#include "game/solitaire/SpiderTableView.h"
#include "game/solitaire/SpiderTouchInput.h"
#include "game/solitaire/SpiderWin.h"
#include "game/solitaire/SpiderWallpaper.h"
#include "game/solitaire/spider/SettingsView.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "rt/app/Application.h"

class ClearDemo;
class ComGameClear;
class GpuMenu;
class GpuRadioDialog;
class GpuSolitaireScore;
class GpuToolbar;
class StatisticsView;
class SpiderZoomingBaloon;
namespace rt::gpu {
class Button;
class Quad;
class Sprite;
class Texture;
class TextureAtlas;
}

// The Spider game command, made by the command list for type 81. It never finishes: the list
// hands it every frame. Its first construction picks the card atlas for the whole run, large or
// small by the screen it starts on, and loads the personal records; its first step loads the
// textures, columns, sounds, volumes and the main menu. The rules live in a SpiderGame; the cards
// on the table are its view, rebuilt from it after each change, with flights showing the change.
// The command walks the step machine; the work of each part of the table is done by the part
// that owns it (toolbar, screens, flights, table view, win, Joker selection, touch input), and
// the names other code reaches stay here as short forwards.
class ComSpiderSolitaire : public ComMobileSolitaire,
                           public SpiderSteps,
                           public SpiderSounds,
                           private SpiderJokerSelection::Host,
                           private SpiderScreens::Host,
                           private SpiderTouchInput::Host,
                           private SpiderWin::Host {
public:

    static constexpr int UNTIL_ZOOMING_TIME = SpiderTouchInput::UNTIL_ZOOMING_TIME;
    static constexpr int CLICK_TIME = SpiderTouchInput::CLICK_TIME;
    static constexpr int JOKER_AMOUNT = 3;
    static constexpr int TIME_VALUE = 3600000;
    static inline const std::string& ALNUM_MAPCHAR = SpiderWin::ALNUM_MAPCHAR;

    static constexpr int TOOLBTN_JOKER = SpiderToolbar::TOOLBTN_JOKER;
    static constexpr int TOOLBTN_UNDO = SpiderToolbar::TOOLBTN_UNDO;
    static constexpr int TOOLBTN_HINT = SpiderToolbar::TOOLBTN_HINT;
    static constexpr int TOOLBTN_NEW = SpiderToolbar::TOOLBTN_NEW;
    static constexpr int TOOLBTN_MENU = SpiderToolbar::TOOLBTN_MENU;
    static constexpr int TOOLBTN_SETTING = SpiderToolbar::TOOLBTN_SETTING;

    static constexpr int PLAYING_NONE = 0;
    static constexpr int PLAYING_PLAY = 1;
    static constexpr int PLAYING_PAUSED = 2;

    static constexpr int SCORE_WASTE = 1000;
    static constexpr int SCORE_OPEN = 100;
    static constexpr int SCORE_TIME = 1;
    static constexpr int SCORE_HINT = -100;
    static constexpr int SCORE_MOVE = -10;
    static constexpr int SCORE_UNDO = -500;
    static constexpr int SCORE_JOKER = -2000;
    static constexpr int BGM_GAME = 20;

    static inline const std::string BGM_GAME_FILE = "bgm20.mp3";
    static constexpr int TABLEAU_COUNT = 10;

    static inline const std::string TEXTURE_S = "texture_s";
    static inline const std::string TEXTURE_M = "texture_m";
    static constexpr int LARGE_SHORT_SIDE = 640;
    static constexpr int LARGE_LONG_SIDE = 960;

    explicit ComSpiderSolitaire(CommandList* owner);
    ~ComSpiderSolitaire() override;

    // Whether a screen of that size counts as large, in either orientation.
    static bool isLargeScreen(int width, int height);
    // Starts decoding the card atlas the table will pick for the native stage, ahead of the
    // command that takes it.
    static void prefetchAtlas();

    void update() override;
    std::string playStatus() const override;
    void saveConfigToArray(std::vector<std::string>& data) override;
    // The object is a SettingManager::ConfigObject; an empty one is made one, anything else is left.
    void saveConfigToObject(std::any& data) override;
    void loadConfigFromObject(const std::any& data) override;
    void loadConfigFromXml(const rt::xml::Document& data) override;
    double bgmVolume() const override;
    double seVolume() const override;
    void prepareBGM(int number) override;
    void onAppActive(rt::gpu::Event& event) override;
    void onAppDeactive(rt::gpu::Event& event) override;

    // --- table layout ---
    int layoutType() const override;
    rt::gpu::Point layoutBaseSize() const override;
    void resetLayout() override;
    std::optional<rt::gpu::Point> getTableauCardPos(int column, int index) override;
    std::optional<rt::gpu::Point> getStockCardPos(int index) override;
    std::optional<rt::gpu::Point> getWasteCardPos(int index) override;
    int zoomingThreshold() const { return _touch.zoomingThreshold(); }
    void scrSizeChanged() override;

    // --- stage ---
    void prepareStage(const std::string& mode) override;
    void clearStage(bool forRestart) override;

    // --- wallpaper ---
    std::optional<rt::draw::BitmapData> createStaticPicture(const std::string& url) override;
    const SpiderWallpaper& wallpaper() const { return _wallpaper; }

    // --- toolbar, Joker badges and column touch areas ---
    void prepareControls() override;
    const std::shared_ptr<GpuToolbar>& toolbar() const { return _toolbar.bar(); }
    const std::shared_ptr<rt::gpu::Button>& toolbarActBtn() const { return _toolbar.toggle(); }
    const std::vector<std::shared_ptr<rt::gpu::Sprite>>& toolbarJokers() const { return _toolbar.jokerBadges(); }
    const std::vector<std::shared_ptr<rt::gpu::Quad>>& tableauSpaces() const { return _touch.tableauSpaces(); }
    int clickThreshold() const { return _touch.clickThreshold(); }

    int playing() const { return _playing; }
    // Chosen once, by the screen the run starts on; turning the device keeps it.
    static bool largeScreen() { return _largeScreen; }
    const std::shared_ptr<rt::gpu::Texture>& particleTexture() const { return _flights.particleTexture(); }
    const std::shared_ptr<rt::gpu::Texture>& textureZoomingBaloon() const { return _touch.textureZoomingBaloon(); }
    const std::shared_ptr<GpuMenu>& menu() const { return _screens.menu(); }
    const SpiderGame& game() const { return _game; }
    // The random source of the shuffle (the runtime's when none), for the games made after it.
    static void setRandomSource(SpiderShuffle::Source source) { _randomSource = std::move(source); }

    // --- touch input: drop targets, tap selection, slide selection ---
    const CardPtr& hoverCard() const { return _touch.hoverCard(); }
    CardPtr selectedCard() const { return _touch.selectedCard(); }
    const CardPtr& targetCard() const { return _touch.targetCard(); }
    const std::shared_ptr<SpiderZoomingBaloon>& zoomingBaloon() const { return _touch.zoomingBaloon(); }
    int zoomingColumn() const { return _touch.zoomingColumn(); }
    int zoomingIndex() const { return _touch.zoomingIndex(); }
    int untilZooming() const { return _touch.untilZooming(); }
    // The column a lift now would drop the held cards on, as the search finds it.
    std::optional<GpuSolitaireCardTarget> chooseDropTarget() { return _touch.chooseDropTarget(); }
    std::vector<GpuSolitaireCardTarget> getDropTargets(const rt::gpu::Rectangle& held) { return _touch.getDropTargets(held); }

    // --- toolbar actions, main menu, New Game dialog and Back key ---
    // Opens the New Game dialog, the current suit count checked (one suit before the first game).
    void chooseLevel(bool cancelable = true);
    int backStep() const { return _screens.backStep(); }
    const std::shared_ptr<GpuMenu>& menuRetry() const { return _screens.menuRetry(); }
    const std::shared_ptr<GpuRadioDialog>& radioDialog() const { return _screens.radioDialog(); }
    const std::shared_ptr<SettingsView>& settingsView() const { return _screens.settingsView(); }
    const std::shared_ptr<StatisticsView>& statisticsView() const { return _screens.statisticsView(); }
    static std::string worldRankingAddress(double dpi, int stageWidth, int stageHeight) {
        return SpiderScreens::worldRankingAddress(dpi, stageWidth, stageHeight);
    }
    static inline const std::string& NO_SERVER_MESSAGE = SpiderScreens::NO_SERVER_MESSAGE;
    static inline const std::string& NO_SERVER_MESSAGE_JA = SpiderScreens::NO_SERVER_MESSAGE_JA;
    static inline const std::string& NO_MAKER_MESSAGE = SpiderScreens::NO_MAKER_MESSAGE;
    static inline const std::string& NO_MAKER_MESSAGE_JA = SpiderScreens::NO_MAKER_MESSAGE_JA;
    static constexpr double NO_PAGE_MESSAGE_SECONDS = SpiderScreens::NO_PAGE_MESSAGE_SECONDS;

    // --- help and web pages ---
    // Shows a page in the game's web view (showHtml's page, pictures and names) over the paused
    // table: the ad goes and play pauses; when the view closes, play goes on as it was, the step
    // becomes backStep and the banner comes back. Nothing while a page is open.
    void showPausedPage(const std::string& page, const std::vector<rt::codec::Bytes>& pictures,
                        const std::vector<std::string>& names, int backStep) {
        _screens.showPausedPage(page, pictures, names, backStep);
    }
    // The help page of the interface language with its pictures, as showPausedPage; false (and
    // the table left as it was) when the page cannot be read.
    bool openHelp(int backStep) { return _screens.openHelp(backStep); }

    // --- flights: moves, deals, clearing and turn-up ---
    // The burst that follows a cleared run to the waste, drawn with the atlas's star.
    static inline const std::string& ParticleDeckData = SpiderFlights::ParticleDeckData;
    // Which of the six toolbar buttons act in that step, with that many Joker badges left and
    // with or without an undo record.
    static std::array<bool, 6> toolbarButtonsEnabled(int step, int jokerBadges, bool canUndo) {
        return SpiderToolbar::buttonsEnabled(step, jokerBadges, canUndo);
    }
    // Enables the toolbar buttons for the current step, so they rest while animations run.
    void updateToolbarButtons() override;
    // Points of cleared cards still flying to the waste: the score shown lags the game's by them.
    int coinsInFlight() const { return _flights.coinsInFlight(); }
    int deckBurstCount() const { return _flights.deckBurstCount(); }

    // --- Winning: personal records and the score screen ---
    // Enters the game in play in the personal records of its suit count and saves them all.
    void updateStatistics(bool won) { _win.updateStatistics(won); }
    bool statisticsUpdated() const { return _win.statisticsUpdated(); }
    int curMyScoreRank() const { return _win.curMyScoreRank(); }
    int curMyTimeRank() const { return _win.curMyTimeRank(); }
    bool curFewestMoves() const { return _win.curFewestMoves(); }
    // Back from the win to the score screen's close: true when it was the win's to handle.
    bool backKeyOnScoreScreen(rt::app::KeyEvent& event) { return _win.backKeyOnScoreScreen(event); }
    void onCloseButtonClick(rt::gpu::Event& event) { _win.onCloseButtonClick(event); }
    const std::shared_ptr<ClearDemo>& clearDemo() const { return _win.clearDemo(); }
    const std::shared_ptr<rt::gpu::Sprite>& scoreBase() const { return _win.scoreBase(); }
    const std::shared_ptr<GpuSolitaireScore>& showScore() const { return _win.showScore(); }
    const std::shared_ptr<ComGameClear>& comClear() const { return _win.comClear(); }
    const std::shared_ptr<rt::gpu::Button>& closeButton() const { return _win.closeButton(); }
    int nextScore() const { return _win.nextScore(); }

    // --- Jokers, undo and hints ---
    static inline const std::string& JOKER_MESSAGE = SpiderJokerSelection::JOKER_MESSAGE;
    static inline const std::string& JOKER_MESSAGE_JA = SpiderJokerSelection::JOKER_MESSAGE_JA;
    static constexpr double JOKER_MESSAGE_SECONDS = SpiderJokerSelection::JOKER_MESSAGE_SECONDS;
    static constexpr uint32_t HINT_SOURCE_COLOR = SpiderTableView::HINT_SOURCE_COLOR;
    static constexpr uint32_t HINT_TARGET_COLOR = SpiderTableView::HINT_TARGET_COLOR;
    static constexpr double UNDO_FLIGHT_SECONDS = 0.1;

    // Takes back the last action with all that settled after it; only in the main step, and also
    // while flights of earlier changes are still in the air.
    void undo();
    // Makes the next hint of the table blink: the run to move red, the tops it can go on blue.
    void showHints();
    // The Back key while a game is in play: ends the Joker selection, or undoes when the setting
    // asks for it. True when the key is used up.
    bool backKeyInPlay();
    // The band the Joker message is centred in: between the ad banner and the first card row.
    rt::gpu::Rectangle jokerMessageRect() { return _jokerSelection.messageRect(); }
    rt::gpu::Rectangle emptyColumnMessageRect() const;
    const std::shared_ptr<GpuSolitaireCard>& jokerTarget() const { return _jokerSelection.target(); }
    const SpiderJokerAnimation& jokerAnimation() const { return _jokerSelection.animation(); }

protected:
    void touchBeginCard(const GpuSolitaireCardLocation& location) override;
    void draggingCard() override;
    void touchEndCard(const GpuSolitaireCardLocation& location) override;
    void releaseDragCards() override;
    bool touchBeginBaseUI(rt::gpu::Point point) override;

private:
    // --- set-up and the step machine ---
    void prepareAtlas();
    void initializeResource();
    void takeTextures();
    void loadSounds();
    void stepInit();
    void stepChooseLevel2();
    void stepPrepareStage();
    void startGame();
    void toMain();
    void landDeal();
    void addPlayTime();
    void sleepWhileStill();
    void setStep(int next) override;
    void returnToStep(int next) override;
    void returnToMain() override;
    void setStepAfterTweens(int next) override;
    // The step comes when the last tracked tween ends, or at once when none runs.
    void waitForTweens(int next);

    // --- wallpaper ---
    void fetchWallpaper(int next);
    void takeWallpaper();
    void buildBGImages();

    // --- the cards: the deal, the model shown, its changes and the settling steps ---
    void dealGame(bool retry);
    void showModel() override { _view.showModel(); }
    void showChange(const SpiderChange& change) override;
    void stopFlights() override;
    void stepOpenCard();
    void stepOpenCard2();
    void stepCheckClear();
    void stepMoveToWaste();
    void stepMoveToWaste3();
    bool acceptsCardTouch();
    void dealFromStock();

    // --- saved games ---
    bool restoreGame(const std::string& record);

    // --- toolbar, menus, screens and the Back key ---
    void onToolbarClick(int index);
    void showIconBanner() override;
    void openMainMenu();
    void retryGame() override;
    void newGame(int level) override;
    void countAbandonedGame();
    void pausePlay() override;
    void resumePlay() override;
    void applySettings(const SettingsView::Changes& changes) override;
    void changeCardBack();

    // --- Jokers, undo and hints ---
    bool tableTouchInJokerSelection();
    void initializeJokerSelection();
    void chooseJokerTarget(const GpuSolitaireCardLocation& location);
    void cancelJokerSelection();
    void stepWildcardSelected();
    void dropTapSelection() override { _touch.dropTapSelection(); }
    void showJokerBadges();
    void updateHints();

    // --- the win ---
    void stopGameMusic() override;
    ClearDemo::Owner clearDemoOwner() override;
    void coverToolbarToggle(bool covered) override;

    static inline bool _largeScreen = false;
    int _playing = PLAYING_NONE;
    int _savePlaying = PLAYING_NONE;
    SpiderBackKey _backKey;
    SpiderWallpaper _wallpaper;
    static inline SpiderShuffle::Source _randomSource;
    SpiderGame _game{_randomSource};

    // The parts of the table, each given the table, the model and what else it works on; they
    // call back through the Host interfaces this command implements.
    SpiderToolbar _toolbar{*this, [this](int index) { onToolbarClick(index); }};
    SpiderScreens _screens{*this, _toolbar, *this};
    SpiderFlights _flights{*this, _game};
    SpiderTableView _view{*this, _game, _flights};
    SpiderWin _win{*this, _game, *this};
    SpiderJokerSelection _jokerSelection{*this, _game, _toolbar, _wallpaper, *this};
    SpiderTouchInput _touch{*this, _game, *this};
};
