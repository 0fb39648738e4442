#include "game/solitaire/ComSpiderSolitaire.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "general/AdManager.h"
#include "game/ScrBase.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderResources.h"
#include "game/solitaire/SpiderTableLayout.h"
#include "game/solitaire/spider/ClearDemo.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "rt/app/Application.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/xml/Document.h"

ComSpiderSolitaire::ComSpiderSolitaire(CommandList* owner) : ComMobileSolitaire(owner) {
    // Held back until the table background stands, so a resize cannot catch it half built.
    if (owner) owner->scrSizeChangeable = false;
    if (!_texture) prepareAtlas();
    if (_textureAtlas) _flights.setParticleTexture(_textureAtlas->getTexture("star2"));
    StatisticsView::loadFromStorage();
}

ComSpiderSolitaire::~ComSpiderSolitaire() = default;

bool ComSpiderSolitaire::isLargeScreen(int width, int height) {
    return SpiderResources::isLargeScreen(width, height, LARGE_SHORT_SIDE, LARGE_LONG_SIDE);
}

namespace {
SpiderResources::AtlasChoice atlasChoice() {
    return {ComSpiderSolitaire::TEXTURE_S, ComSpiderSolitaire::TEXTURE_M, ComSpiderSolitaire::LARGE_SHORT_SIDE,
            ComSpiderSolitaire::LARGE_LONG_SIDE};
}
}

void ComSpiderSolitaire::prepareAtlas() { _largeScreen = SpiderResources::prepareAtlas(atlasChoice()); }

void ComSpiderSolitaire::prefetchAtlas() { SpiderResources::prefetchAtlas(atlasChoice()); }

void ComSpiderSolitaire::initializeResource() {
    takeTextures();
    // Once per run: cards on the table show these frames, so a rewind keeps them.
    if (_textureCardBack && GpuSolitaireCard::selectTextures().empty())
        GpuSolitaireCard::prepareSelectTextures({_textureCardBack->width(), _textureCardBack->height()});
    ComMobileSolitaire::resetLayout();   // the viewport's size; the layout itself comes next
    _tableaus.assign(TABLEAU_COUNT, {});
    if (GameScreen::scrBase) GameScreen::scrBase->showButtonsWhenPaused = false;
    if (_sounds.empty()) loadSounds();
    GameScreen::setDirectBGMVolume(SettingManager::statusBgmVolume);
    GameScreen::setVolume(SettingManager::statusSeVolume);
    _screens.buildMenu();
    _backKey.listen({[this] { return _screens.radioDialog() != nullptr; },
                     [this](rt::app::KeyEvent& event) { return _win.backKeyOnScoreScreen(event); },
                     [this] { landDeal(); }, [this] { return backKeyInPlay(); }});
}

// A stored back number that the atlas lacks shows the first back rather than no card at all.
void ComSpiderSolitaire::takeTextures() {
    if (!_textureAtlas) return;
    if (!_textureCardBack)
        _textureCardBack = SpiderResources::cardBack(*_textureAtlas, SettingManager::statusCardback, SettingManager::CARDBACK_MIN);
    if (!_textureSelect) _textureSelect = _textureAtlas->getTexture("card_select");
    if (!_touch.textureZoomingBaloon()) _touch.setBaloonTexture(_textureAtlas->getTexture("zoombaloon"));
}

void ComSpiderSolitaire::loadSounds() {
    _sounds = SpiderResources::loadSounds(SOUND_FILES);
    _soundChannels.assign(_sounds.size(), nullptr);
}

void ComSpiderSolitaire::update() {
    ComMobileSolitaire::update();
    _touch.dropStaleSelection();
    switch (step) {
    case STEP_INIT: stepInit(); break;
    case STEP_CLEARSTAGE:
        clearStage(false);
        [[fallthrough]];
    case STEP_PREPAREBG: fetchWallpaper(STEP_PREPAREBG2); break;
    case STEP_PREPAREBG2:
        takeWallpaper();
        owner()->scrSizeChangeable = true;
        step = STEP_CHOOSELEVEL;
        break;
    case STEP_CHOOSELEVEL: step = STEP_CHOOSELEVEL2; break;
    case STEP_CHOOSELEVEL2: stepChooseLevel2(); break;
    case STEP_PREPARESTAGE: stepPrepareStage(); break;
    case STEP_STARTGAME:
        startGame();
        if (step != STEP_MAIN) break;   // a restored game settles first
        [[fallthrough]];
    case STEP_TOMAIN: toMain(); break;
    case STEP_WAITZOOMING: _touch.stepWaitZooming(); break;
    case STEP_MOVETOWASTE: stepMoveToWaste(); break;
    case STEP_MOVETOWASTE2:
        if (tweenCount() > 0) break;
        [[fallthrough]];
    case STEP_MOVETOWASTE3: stepMoveToWaste3(); break;
    case STEP_OPENCARD: stepOpenCard(); break;
    case STEP_OPENCARD2: stepOpenCard2(); break;
    case STEP_CHECKCLEAR: stepCheckClear(); break;
    case STEP_WILDCARD: initializeJokerSelection(); break;
    case STEP_WILDCARD_SELECTED: stepWildcardSelected(); break;
    case STEP_CLEAR: _win.stepClear(); break;
    case STEP_CLEAR_DEMO: _win.stepClearDemo(); break;
    case STEP_SHOWSCORE: _win.stepShowScore(); break;
    case STEP_SHOWSCORE_INIT: _win.stepShowScoreInit(); break;
    case STEP_SHOWSCORE_WAIT: _win.stepShowScoreWait(); break;
    case STEP_SHOWSCORE_SEND: _win.stepShowScoreSend(); break;
    case STEP_SHOWSCORE_SEND2: _win.stepShowScoreSend2(); break;
    case STEP_SHOWSCORE_FINAL: _win.stepShowScoreFinal(); break;
    case STEP_CHANGEWALLPAPER: fetchWallpaper(STEP_CHANGEWALLPAPER2); break;
    case STEP_CHANGEWALLPAPER2:
        takeWallpaper();
        step = _nextStep;
        _nextStep = STEP_NONE;
        break;
    default: break;
    }
    addPlayTime();
    sleepWhileStill();
}

// GameScreen::curTime is the previous frame's length, stored by the shell after this update.
void ComSpiderSolitaire::addPlayTime() {
    if (_playing != PLAYING_PLAY) return;
    _game.addPlayTime(GameScreen::curTime);
    setTime(_game.counters().time);
}

// A table waiting for the player changes only at its clock's next second, so the frame loop may
// sleep until then. A frame's length counts in the frame after it: the frame that ends a sleep
// runs the next at once, which shows the second, and a sleep waits only for what it still lacks.
void ComSpiderSolitaire::sleepWhileStill() {
    static constexpr int SECOND_MS = 1000, AWAKE_FRAME_MS = 100;
    auto* app = rt::app::Application::current();
    if (!app || step != STEP_MAIN || tweenCount() > 0 || !_dragCards.empty() || boxEffectCount() > 0 ||
        pdParticleCount() > 0)
        return;
    const int frame = owner() ? owner()->curTime : 0;
    if (frame > AWAKE_FRAME_MS) return;
    const int counted = _game.counters().time + frame;
    app->allowSleep(_playing == PLAYING_PLAY ? SECOND_MS - counted % SECOND_MS : SECOND_MS);
}

void ComSpiderSolitaire::stepInit() {
    if (GameScreen::scrBase) GameScreen::scrBase->setBlackLevel(0);
    initializeResource();
    resetLayout();
    prepareControls();
    getStatus(STEP_CLEARSTAGE);
}

// A start without a stored game waits on an empty table for the player's choice of game.
void ComSpiderSolitaire::stepChooseLevel2() {
    if (!owner()->playStatus.empty()) {
        step = STEP_PREPARESTAGE;
        return;
    }
    step = STEP_IDLE;
    updateToolbarButtons();
    chooseLevel(true);
}

void ComSpiderSolitaire::stepPrepareStage() {
    owner()->scrSizeChangeable = true;
    sendPlaying();
    prepareStage("");
}

// A stored game is taken up when it reads and checks whole; otherwise the game is dealt, or dealt
// again on a retry.
void ComSpiderSolitaire::prepareStage(const std::string& mode) {
    ComMobileSolitaire::prepareStage(mode);
    cancelWait();   // the replaced game's pause before a turn-up would end the new deal's wait early
    _win.gameStarted();
    const bool retry = mode == "retry" && !_cards.empty();
    if (!retry) {
        clearAllCards();
        buildBGImages();
    }
    _touch.rebuildTableauSpaces();
    _touch.prepareTouchParts();
    _toolbar.showJokerBadges(JOKER_AMOUNT);
    setTime(0);
    const std::string record = owner()->playStatus;
    owner()->playStatus.clear();
    if (!record.empty() && restoreGame(record)) step = STEP_STARTGAME;
    else dealGame(retry);
}

// The model changes at once; the cards fly to show it, and the game starts when the last lands.
void ComSpiderSolitaire::dealGame(bool retry) {
    stopFlights();
    _win.gameStarted();
    if (retry && _game.retry()) {
        cancelDragCards(false);
        _touch.dropTapSelection();
        _view.restackCards();
    } else {
        clearAllCards();
        _game.newDeal(owner()->level);
        _view.prepareCards(_game.state().saveStocks);
    }
    showModel();
    _flights.flyDeal();
    step = STEP_NONE;
    _nextStep = STEP_STARTGAME;
    updateToolbarButtons();
}

// The model has already changed: the piles follow it at once and the changed cards fly to their
// places; the table settles when they have landed. A dealt row leaves the step as it is, so play
// goes on while it lands.
void ComSpiderSolitaire::showChange(const SpiderChange& change) {
    showModel();
    switch (change.kind) {
    case SpiderChange::KIND_MOVE: _flights.flyMove(change.column); break;
    case SpiderChange::KIND_DEAL:
        _flights.flyDealtRow(change);
        _nextStep = STEP_OPENCARD;
        return;
    default: {
        Pile moved;
        for (const auto& card : change.cards) moved.push_back(_cards.at(card.cardId));
        moveCards(moved);
        break;
    }
    }
    waitForTweens(STEP_OPENCARD);
}

// One settling step a frame: the columns close up, a complete run goes to the waste, then
// face-down tops turn up a moment after the table stands still, then the win is checked.
void ComSpiderSolitaire::stepOpenCard() {
    _flights.settleColumns(true);
    if (SpiderRules::completeRunColumn(_game.table()) >= 0) {
        step = STEP_MOVETOWASTE;
        return;
    }
    if (SpiderRules::hasFaceDownTop(_game.table())) {
        step = STEP_NONE;
        wait(100, STEP_OPENCARD2);
        return;
    }
    stepCheckClear();
}

void ComSpiderSolitaire::stepOpenCard2() {
    const auto turned = _game.turnUp();
    showModel();
    if (turned) _flights.showTurnUp(*turned);
    step = STEP_CHECKCLEAR;
}

void ComSpiderSolitaire::stepCheckClear() {
    if (!_game.checkGameClear()) {
        step = STEP_TOMAIN;
        return;
    }
    // The records take the win the moment it is found: from here on the game is not in play, and a
    // close while the last run still flies would otherwise end it uncounted.
    _playing = PLAYING_NONE;
    _win.updateStatistics(true);
    step = STEP_CLEAR;
    updateToolbarButtons();
}

// A touch while the table settles settles it at once, so that no clearing, turn-up or win is
// lost to the touch's own step.
bool ComSpiderSolitaire::acceptsCardTouch() {
    if (step == STEP_MAIN) return true;
    if (step != STEP_OPENCARD && step != STEP_OPENCARD2 && step != STEP_CHECKCLEAR) return false;
    const auto changes = _game.settle();
    showModel();
    // Cleared cards set off from where they lay; the columns close up at once.
    for (const auto& change : changes) {
        if (change.kind == SpiderChange::KIND_CLEAR) _flights.flyToWaste(change, SCORE_WASTE);
        else if (change.kind == SpiderChange::KIND_TURNUP) _flights.showTurnUp(change);
    }
    _flights.settleColumns(false);
    if (_game.checkGameClear()) {
        stepCheckClear();
        return false;
    }
    step = STEP_MAIN;
    return true;
}

void ComSpiderSolitaire::touchBeginCard(const GpuSolitaireCardLocation& location) {
    if (step == STEP_WILDCARD_SELECT) return chooseJokerTarget(location);
    if (!acceptsCardTouch()) return;
    if (location.type == SpiderTable::TYPE_STOCK) dealFromStock();
    else if (location.type == SpiderTable::TYPE_TABLEAU) _touch.holdRun(location);
}

void ComSpiderSolitaire::touchEndCard(const GpuSolitaireCardLocation&) { _touch.endHold(); }

void ComSpiderSolitaire::releaseDragCards() { _touch.endHold(); }

void ComSpiderSolitaire::dealFromStock() {
    const SpiderTable& table = _game.table();
    if (SpiderRules::dealRefusal(table) == SpiderRules::DEAL_EMPTY_COLUMN) {
        showMessage(SpiderRules::emptyColumnMessage(GameScreen::lang == "en"), [this] { return emptyColumnMessageRect(); });
        return;
    }
    const auto dealt = _game.dealRow();
    if (!dealt) return;
    showChange(*dealt);
}

// The notice stays clear of the banner above and of the toolbar wherever the layout puts it.
rt::gpu::Rectangle ComSpiderSolitaire::emptyColumnMessageRect() const {
    const double banner = AdManager::portraitSize ? AdManager::portraitSize->y : 0;
    return _toolbar.clearArea(layoutType(), SCRSIZE_CX, SCRSIZE_CY, banner);
}

void ComSpiderSolitaire::clearStage(bool forRestart) {
    ComMobileSolitaire::clearStage(forRestart);
    _jokerSelection.clear();
    _flights.forget();
    _playing = PLAYING_NONE;
    stopBGM(BGM_GAME);
    _toolbar.showJokerBadges(0);
    _touch.clear();
    if (!forRestart) _wallpaper.dispose();
}

// --- wallpaper ---

std::optional<rt::draw::BitmapData> ComSpiderSolitaire::createStaticPicture(const std::string& url) {
    return SpiderWallpaper::loadPicture(url);
}

// A gradient (or a number below them) has no picture to fetch.
void ComSpiderSolitaire::fetchWallpaper(int next) {
    _pictureBitmap.reset();
    if (SettingManager::statusWallpaper >= SettingManager::WALLPAPER_IMAGE_MIN)
        createPicture(SpiderWallpaper::tileName(SettingManager::statusWallpaper), next);
    else
        step = next;
}

void ComSpiderSolitaire::takeWallpaper() {
    _wallpaper.setPicture(std::move(_pictureBitmap));
    _pictureBitmap.reset();
    buildBGImages();
}

void ComSpiderSolitaire::buildBGImages() {
    const double zoom = SpiderTableLayout::isLarge(layoutType()) ? 2 : 1;
    _wallpaper.build(_baseUI, SettingManager::statusWallpaper, SCRSIZE_CX, SCRSIZE_CY, zoom);
}

// A restored game may have been saved before its table settled; it settles as play would have.
void ComSpiderSolitaire::startGame() {
    for (const auto& card : _cards) card->setTouchable(true);
    _playing = PLAYING_PLAY;
    playBGM(BGM_GAME);
    step = _game.isSettled() ? STEP_MAIN : STEP_OPENCARD;
}

void ComSpiderSolitaire::toMain() {
    step = STEP_MAIN;
    updateToolbarButtons();
    updateHints();
}

// A new deal still flying in lands at once: every card at its place, drawn in pile order, and
// play starts, so that what Back does next (an undo, or leaving, which saves the game) finds the
// deal in play.
void ComSpiderSolitaire::landDeal() {
    if (step != STEP_NONE || _nextStep != STEP_STARTGAME) return;
    stopFlights();
    updateAllCardsPos();
    _view.stackTableCards();
    startGame();
    if (step == STEP_MAIN) toMain();
}

// --- saved games ---

// The stored record, checked whole, stands on the table at once: every card at its place, drawn
// in pile order, with as many Joker badges as Jokers left. A record that fails any check leaves
// no trace, and the new deal gets the first start's level when the command list holds none.
bool ComSpiderSolitaire::restoreGame(const std::string& record) {
    auto reading = SpiderSaveDocument::read(record);
    const bool restored = reading.state && _game.restore(std::move(*reading.state)).empty();
    if (!restored) {
        if (owner()->level < 1 || owner()->level > 3) owner()->level = 1;
        return false;
    }
    owner()->level = _game.level();
    stopFlights();
    clearAllCards();
    _view.prepareCards(_view.pileOrder());
    showModel();
    updateAllCardsPos();
    showJokerBadges();
    return true;
}

// "none" until the stored game has been taken up keeps the shell from removing it. A restored
// game counts as in play from the frame it stands on the table; a deal only once it has landed.
std::string ComSpiderSolitaire::playStatus() const {
    if (_playing == PLAYING_NONE && step != STEP_STARTGAME) return owner()->playStatus.empty() ? "" : "none";
    const auto& columns = _game.table().tableaus;
    if (std::all_of(columns.begin(), columns.end(), [](const SpiderTable::Pile& pile) { return pile.empty(); })) return "";
    return SpiderSaveDocument::write(_game.state());
}

void ComSpiderSolitaire::saveConfigToArray(std::vector<std::string>& data) { SettingManager::saveConfigToArray(data); }

void ComSpiderSolitaire::saveConfigToObject(std::any& data) {
    if (!data.has_value()) data = SettingManager::ConfigObject{};
    if (auto* object = std::any_cast<SettingManager::ConfigObject>(&data)) SettingManager::saveConfigToObject(*object);
}

void ComSpiderSolitaire::loadConfigFromObject(const std::any& data) {
    if (const auto* object = std::any_cast<SettingManager::ConfigObject>(&data)) SettingManager::loadConfigFromObject(*object);
}

void ComSpiderSolitaire::loadConfigFromXml(const rt::xml::Document& data) { SettingManager::loadConfigFromXml(data.root()); }

double ComSpiderSolitaire::bgmVolume() const { return SettingManager::statusBgmVolume; }

double ComSpiderSolitaire::seVolume() const { return SettingManager::statusSeVolume; }

void ComSpiderSolitaire::prepareBGM(int number) {
    if (number != BGM_GAME || !GameScreen::BGM_ON || _BGMs.count(number)) return;
    if (auto music = SpiderResources::loadSound(BGM_GAME_FILE)) _BGMs[number] = music;
}

void ComSpiderSolitaire::onAppActive(rt::gpu::Event& event) {
    ComMobileSolitaire::onAppActive(event);
    if (GameScreen::soundBGM) GameScreen::soundBGM->playEx(0, 10000);
}

void ComSpiderSolitaire::onAppDeactive(rt::gpu::Event& event) {
    ComMobileSolitaire::onAppDeactive(event);
    if (GameScreen::soundBGM) GameScreen::soundBGM->stopEx();
    // Sent away while the last run still flies to the waste: the table is empty, so no game would
    // be stored, and the win is counted now instead of on the next frame.
    if (_playing == PLAYING_PLAY && _game.checkGameClear()) stepCheckClear();
}

// --- table layout ---

int ComSpiderSolitaire::layoutType() const {
    if (isPortrait()) return _largeScreen ? LAYOUTTYPE_LARGE_PORTRAIT : LAYOUTTYPE_SMALL_PORTRAIT;
    return _largeScreen ? LAYOUTTYPE_LARGE_LANDSCAPE : LAYOUTTYPE_SMALL_LANDSCAPE;
}

rt::gpu::Point ComSpiderSolitaire::layoutBaseSize() const { return SpiderTableLayout::designSize(layoutType()); }

void ComSpiderSolitaire::resetLayout() {
    ComMobileSolitaire::resetLayout();
    SpiderTableLayout::Screen screen;
    screen.layoutType = layoutType();
    screen.width = SCRSIZE_CX;
    screen.height = SCRSIZE_CY;
    screen.stockRight = SettingManager::statusLayout == SettingManager::LAYOUTTYPE_RIGHT;
    if (const auto* stage = GameScreen::nativeStage()) screen.dpi = stage->dpi();
    screen.english = GameScreen::lang == "en";
    screen.bannerWidth = AdManager::portraitSize ? AdManager::portraitSize->x : 0;
    const auto table = SpiderTableLayout::compute(screen);
    _uiScale = table.uiScale;
    _cardScale = table.cardScale;
    _touch.setThresholds(table.zoomingThreshold, table.clickThreshold);
    _layouts = table.layouts;
    if (owner()) {
        owner()->titleBtnY = table.titleBtnY;
        owner()->titleBtnRange = table.titleBtnRange;
        owner()->titleBtnScale = _uiScale;
    }
    auto& ads = AdManager::curManager();
    ads.adFloatPosPortrait = table.adFloatPosPortrait;
    if (table.adFloatPosLandscape) ads.adFloatPosLandscape = table.adFloatPosLandscape;
    ads.rebuildAd();
}

std::optional<rt::gpu::Point> ComSpiderSolitaire::getTableauCardPos(int column, int index) {
    const auto slot = layoutPoint("tableauPos");
    const auto size = layoutPoint("cardSize");
    if (!slot || !size || column < 0 || column >= int(_tableaus.size())) return std::nullopt;
    std::vector<SpiderTableLayout::ColumnCard> cards;
    for (const auto& card : _tableaus[column]) cards.push_back({card->backside(), card->mark(), card->number()});
    const double room = layoutNumber("tableauSpaceY").value_or(0) - size->y;
    const double y = SpiderTableLayout::tableauOffsetY(cards, index, SettingManager::statusSmartCardLayout,
                                                       layoutNumber("tableauOffsetY").value_or(0),
                                                       layoutNumber("tableauBackOffsetY").value_or(0), room);
    return rt::gpu::Point{slot->x + column * layoutNumber("tableauRangeX").value_or(0), slot->y + y};
}

std::optional<rt::gpu::Point> ComSpiderSolitaire::getStockCardPos(int) { return layoutPoint("stockPos"); }

std::optional<rt::gpu::Point> ComSpiderSolitaire::getWasteCardPos(int) { return layoutPoint("wastePos"); }

// --- toolbar, Joker badges and re-layout ---

void ComSpiderSolitaire::prepareControls() {
    ComMobileSolitaire::prepareControls();
    _toolbar.prepare();
}

void ComSpiderSolitaire::onToolbarClick(int index) {
    if (step != STEP_MAIN && step != STEP_IDLE) return;
    switch (index) {
    case TOOLBTN_JOKER:
        if (step == STEP_MAIN && _game.jokersLeft() > 0) step = STEP_WILDCARD;
        break;
    case TOOLBTN_UNDO: undo(); break;
    case TOOLBTN_HINT:
        if (step == STEP_MAIN) showHints();
        break;
    case TOOLBTN_NEW: chooseLevel(); break;
    case TOOLBTN_MENU: openMainMenu(); break;
    case TOOLBTN_SETTING: _screens.openSettings(); break;
    default: break;
    }
}

void ComSpiderSolitaire::updateToolbarButtons() {
    _toolbar.setButtonsEnabled(SpiderToolbar::buttonsEnabled(step, _toolbar.badgeCount(), _game.canUndo()));
}

void ComSpiderSolitaire::scrSizeChanged() {
    ComMobileSolitaire::scrSizeChanged();
    if (!_baseSprite) return;
    buildBGImages();
    _touch.rebuildTableauSpaces();
    _touch.prepareTargetCard();
    _toolbar.resetLayout();
    if (owner() && owner()->webView()) {
        owner()->deleteIconBanner();
        showIconBanner();
    }
    _win.relayout();
    _screens.relayout();
    relayMessage();
}

// Half-size, centred across the top: 320 x 50 times the whole number of 320s in the short side.
void ComSpiderSolitaire::showIconBanner() {
    const double zoom = std::max(1, std::min(SCRSIZE_CX, SCRSIZE_CY) / 320);
    const rt::gpu::Rectangle rect{(SCRSIZE_CX - 320 * zoom) / 2, 0, 320 * zoom, 50 * zoom};
    if (owner()) owner()->createIconBannerY(rect, true);
}

// --- touch input: drop targets, tap selection, slide selection ---

void ComSpiderSolitaire::draggingCard() { _touch.draggingCard(); }

void ComSpiderSolitaire::setStep(int next) { step = next; }

// A step already waiting for the running tweens (a deal still landing) keeps its turn.
void ComSpiderSolitaire::returnToMain() {
    if (tweenCount() == 0) {
        step = STEP_MAIN;
        return;
    }
    step = STEP_NONE;
    if (_nextStep == STEP_NONE) _nextStep = STEP_MAIN;
}

// On the small layouts the table itself shows and hides the toolbar, when the player wants it.
bool ComSpiderSolitaire::touchBeginBaseUI(rt::gpu::Point) {
    if (tableTouchInJokerSelection()) return true;
    if (_screens.mainMenuShown()) return true;
    if (!SettingManager::statusShowHideToolbarByTouchScreen || !_toolbar.bar() || SpiderTableLayout::isLarge(layoutType()))
        return false;
    _toolbar.toggleShown();
    return true;
}

// --- toolbar actions, main menu, New Game dialog and Back key ---

void ComSpiderSolitaire::openMainMenu() {
    if (!_screens.openMainMenu(step, step == STEP_MAIN)) return;
    step = STEP_NONE;
}

void ComSpiderSolitaire::chooseLevel(bool cancelable) { _screens.chooseLevel(cancelable, owner()->level); }

void ComSpiderSolitaire::returnToStep(int next) { step = next; }

void ComSpiderSolitaire::retryGame() {
    countAbandonedGame();
    prepareStage("retry");
}

void ComSpiderSolitaire::newGame(int level) {
    countAbandonedGame();
    clearStage(true);
    owner()->level = level;
    step = STEP_PREPARESTAGE;
}

// A game left after at least one move counts as played and lost, once.
void ComSpiderSolitaire::countAbandonedGame() {
    if (!_win.statisticsUpdated() && moves() != 0) _win.updateStatistics(false);
}

// Screens over the table stop the play timer until they close.
void ComSpiderSolitaire::pausePlay() {
    _savePlaying = _playing;
    _playing = PLAYING_PAUSED;
}

void ComSpiderSolitaire::resumePlay() { _playing = _savePlaying; }

// The switches the table reads at the moment of use (slide selection, undo by Back, the toolbar
// by touch) need nothing here; the rest change what is on the table.
void ComSpiderSolitaire::applySettings(const SettingsView::Changes& changes) {
    if (changes.cardback) changeCardBack();
    if (changes.layout) {
        scrSizeChanged();
    } else if (changes.smartCardLayout) {
        for (const auto& column : _tableaus) moveCards(column, true, 0.3, false);
    }
    if (changes.wallpaper) {
        _nextStep = step;
        step = STEP_CHANGEWALLPAPER;
    }
}

void ComSpiderSolitaire::changeCardBack() {
    if (!_textureAtlas) return;
    auto back = SpiderResources::cardBack(*_textureAtlas, SettingManager::statusCardback);
    if (!back) return;
    _textureCardBack = back;
    for (const auto& card : _cards) card->setTextureBack(back);
}

// --- flights: moves, deals, clearing and turn-up ---

// A new deal or a retry drops everything still showing the game it replaces; an undo and the
// Joker selection everything still showing a table that has changed since.
void ComSpiderSolitaire::stopFlights() {
    stopTweens();
    _flights.stop();
}

// Clears the first complete run. When that leaves no face-down top and cards still on the table,
// play goes on while the run flies, unless a second run lies complete too: it goes next, so
// that no complete run is left on the table when play returns.
void ComSpiderSolitaire::stepMoveToWaste() {
    const auto cleared = _game.clearRun();
    if (!cleared) {
        step = STEP_OPENCARD;
        return;
    }
    showModel();
    _flights.flyToWaste(*cleared, SCORE_WASTE);
    step = STEP_NONE;
    _nextStep = STEP_MOVETOWASTE2;
    const SpiderTable& table = _game.table();
    if (SpiderRules::completeRunColumn(table) >= 0) {
        _nextStep = STEP_NONE;
        step = STEP_MOVETOWASTE;
    } else if (!SpiderRules::hasFaceDownTop(table) && !SpiderRules::checkGameClear(table)) {
        _flights.settleColumns(false);
        _nextStep = STEP_NONE;
        step = STEP_TOMAIN;
    }
}

void ComSpiderSolitaire::stepMoveToWaste3() {
    _flights.settleColumns(true);
    waitForTweens(STEP_OPENCARD);
}

// --- Jokers, undo and hints ---

// From the first deal on, a touch on the table background during the Joker selection ends it.
bool ComSpiderSolitaire::tableTouchInJokerSelection() {
    if (step != STEP_WILDCARD_SELECT) return false;
    cancelJokerSelection();
    return true;
}

void ComSpiderSolitaire::initializeJokerSelection() {
    if (!_jokerSelection.begin()) return stepCheckClear();
    step = STEP_WILDCARD_SELECT;
}

void ComSpiderSolitaire::chooseJokerTarget(const GpuSolitaireCardLocation& location) {
    if (!_jokerSelection.choose(location)) {
        step = STEP_TOMAIN;
        return;
    }
    step = STEP_NONE;
    _nextStep = STEP_WILDCARD_SELECTED;
}

void ComSpiderSolitaire::cancelJokerSelection() {
    _jokerSelection.end();
    step = STEP_TOMAIN;
}

void ComSpiderSolitaire::stepWildcardSelected() {
    if (!_jokerSelection.land()) {
        step = STEP_TOMAIN;
        return;
    }
    waitForTweens(STEP_OPENCARD);
}


// The step comes when the last tracked tween ends, or at once when none runs.
void ComSpiderSolitaire::waitForTweens(int next) {
    if (tweenCount() > 0) {
        step = STEP_NONE;
        _nextStep = next;
    } else {
        step = next;
    }
}

// --- Winning: personal records and the score screen ---

void ComSpiderSolitaire::setStepAfterTweens(int next) {
    step = STEP_NONE;
    _nextStep = next;
}

void ComSpiderSolitaire::stopGameMusic() { stopBGM(BGM_GAME); }

ClearDemo::Owner ComSpiderSolitaire::clearDemoOwner() { return ClearDemo::ownerOf(*this); }

void ComSpiderSolitaire::coverToolbarToggle(bool covered) { _toolbar.setToggleCovered(covered); }

// One badge for each Joker the game has left.
void ComSpiderSolitaire::showJokerBadges() {
    _toolbar.showJokerBadges(_game.jokersLeft());
}

// The model takes back the action at once; flights of earlier changes stop where they are and
// every card flies the short way to its place, so nothing still in the air can turn a card, give
// points or carry a card off after the undo.
void ComSpiderSolitaire::undo() {
    if (step != STEP_MAIN) return;
    std::optional<SpiderChange> change;
    try {
        change = _game.undo();
    } catch (const std::exception& e) {
        // A record that does not fit leaves the model as it was, and the table that shows it.
        rt::app::trace(std::string("undo not taken: ") + e.what());
        return;
    }
    if (!change) return;
    cancelDragCards(false);
    stopFlights();
    showModel();
    showJokerBadges();
    _view.stackTableCards();
    for (const auto& column : _tableaus) moveCards(column, true, UNDO_FLIGHT_SECONDS, false);
    moveCards(_wastes, true, UNDO_FLIGHT_SECONDS, false);
    moveCards(_stocks, true, UNDO_FLIGHT_SECONDS, false);
    waitForTweens(STEP_TOMAIN);
    updateToolbarButtons();
}

// Every return to play starts the list again, and the next hint shown counts again.
void ComSpiderSolitaire::updateHints() { _game.updateHints(); }

void ComSpiderSolitaire::showHints() {
    const auto hint = _game.showHints();
    if (!hint) return;
    _view.showHint(*hint);
    setHints(_game.counters().hints);
}

bool ComSpiderSolitaire::backKeyInPlay() {
    if (_playing != PLAYING_PLAY) return false;
    if (step == STEP_WILDCARD_SELECT) {
        cancelJokerSelection();
        return true;
    }
    if (step != STEP_MAIN || !SettingManager::statusUndoWithBackButton) return false;
    undo();
    return true;
}
