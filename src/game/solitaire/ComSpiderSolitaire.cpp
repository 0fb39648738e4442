#include "game/solitaire/ComSpiderSolitaire.h"

#include <algorithm>
#include <stdexcept>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "general/AdManager.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/TextureRegionList.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderDropArea.h"
#include "game/solitaire/SpiderTableLayout.h"
#include "game/solitaire/SpiderZoomingBaloon.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuToolbar.h"
#include "game/QuorvaneGpuEvent.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Easing.h"
#include "rt/tween/Tween.h"
#include "rt/audio/Sound.h"
#include "rt/fs/AssetFolder.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/xml/Document.h"

namespace {

std::string twoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

// A sound that is missing from the assets is traced and stays silent; the game plays on.
std::shared_ptr<rt::audio::Sound> loadSound(const std::string& file) {
    try {
        return std::make_shared<rt::audio::Sound>(rt::fs::AssetFolder::file("sound") / file);
    } catch (const std::exception& e) {
        rt::app::trace("sound " + file + " not loaded: " + e.what());
        return nullptr;
    }
}

const std::vector<std::string> MENU_EN = {"Retry Game", "My Records", "World Ranking", "Help", "Apps", "Cancel"};
const std::vector<std::string> MENU_JA = {"同じゲームをリトライ", "マイレコード", "ワールドランキング", "ヘルプ", "アプリ", "キャンセル"};
constexpr int MENU_CANCEL = 5;

}

ComSpiderSolitaire::ComSpiderSolitaire(CommandList* owner) : ComMobileSolitaire(owner) {
    // Held back until the table background stands, so a resize cannot catch it half built.
    if (owner) owner->scrSizeChangeable = false;
    if (!_texture) prepareAtlas();
    if (_textureAtlas) _particleTexture = _textureAtlas->getTexture("star2");
    StatisticsView::loadFromStorage();
}

ComSpiderSolitaire::~ComSpiderSolitaire() {
    if (_menu) {
        _menu->removeEventListener(QuorvaneEvent::CLOSED, _menuClosed);
        _menu->dispose();
    }
    // Their listeners call back into this command.
    if (_toolbar) _toolbar->finalize();
    if (_toolbarActBtn) _toolbarActBtn->removeFromParent(true);
}

bool ComSpiderSolitaire::isLargeScreen(int width, int height) {
    return std::min(width, height) >= LARGE_SHORT_SIDE && std::max(width, height) >= LARGE_LONG_SIDE;
}

// Chosen once by the screen the game starts on; turning the phone later keeps it.
void ComSpiderSolitaire::prepareAtlas() {
    const rt::app::Application* stage = GameScreen::nativeStage();
    SCRSIZE_CX = stage ? stage->stageWidth() : 0;
    SCRSIZE_CY = stage ? stage->stageHeight() : 0;
    _largeScreen = isLargeScreen(SCRSIZE_CX, SCRSIZE_CY);
    QuorvaneButtonDisplayState::bigSize = _largeScreen;
    _textureAtlas = loadAtlas(_largeScreen ? TEXTURE_M : TEXTURE_S);
    if (_textureAtlas) _texture = _textureAtlas->texture();
    if (!GameScreen::textureRegions) GameScreen::textureRegions = std::make_shared<TextureRegionList>();
    GameScreen::textureRegions->textureAtlas = _textureAtlas;
    QuorvaneButton::setTextureRegions(GameScreen::textureRegions);
}

// A missing or damaged atlas is traced, and the game goes on with the painted looks.
std::shared_ptr<rt::gpu::TextureAtlas> ComSpiderSolitaire::loadAtlas(const std::string& name) {
    try {
        return rt::gpu::TextureAtlas::fromFiles(rt::fs::AssetFolder::file(name + ".png"), rt::fs::AssetFolder::file(name + ".xml"));
    } catch (const std::exception& e) {
        rt::app::trace("texture atlas " + name + " not loaded: " + e.what());
        return nullptr;
    }
}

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
    if (!_menu) buildMenu();
    if (auto* stage = GameScreen::nativeStage(); stage && !_keyDown.active())
        _keyDown = stage->onKeyDown([this](rt::app::KeyEvent& event) { onKeyDown(event); });
}

// A stored back number that the atlas lacks shows the first back rather than no card at all.
void ComSpiderSolitaire::takeTextures() {
    if (!_textureAtlas) return;
    if (!_textureCardBack) {
        _textureCardBack = _textureAtlas->getTexture("card_back" + twoDigits(SettingManager::statusCardback));
        if (!_textureCardBack) _textureCardBack = _textureAtlas->getTexture("card_back" + twoDigits(SettingManager::CARDBACK_MIN));
    }
    if (!_textureSelect) _textureSelect = _textureAtlas->getTexture("card_select");
    if (!_textureZoomingBaloon) _textureZoomingBaloon = _textureAtlas->getTexture("zoombaloon");
}

void ComSpiderSolitaire::loadSounds() {
    for (const char* file : SOUND_FILES) _sounds.push_back(loadSound(file));
    _soundChannels.assign(_sounds.size(), nullptr);
}

// Built at once, so the first tap on the menu button opens it without a wait. The tags are the
// English captions in both languages: the handler acts on the tag.
void ComSpiderSolitaire::buildMenu() {
    if (!rt::gpu::Scene::current()) return;
    _menu = std::make_shared<GpuMenu>();
    _menu->setItems(GameScreen::lang == "en" ? MENU_EN : MENU_JA, MENU_EN);
    _menu->setCancelId(MENU_CANCEL);
    _menuClosed = _menu->addEventListener(QuorvaneEvent::CLOSED, [this](rt::gpu::Event& event) { onMenuClosed(event); });
    _menu->build();
}

// The menu's choices and the Back key's actions belong to the play screens, which come later.
void ComSpiderSolitaire::onMenuClosed(rt::gpu::Event&) {}
void ComSpiderSolitaire::onKeyDown(rt::app::KeyEvent&) {}

void ComSpiderSolitaire::update() {
    ComMobileSolitaire::update();
    dropStaleSelection();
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
        [[fallthrough]];
    case STEP_TOMAIN: step = STEP_MAIN; break;
    case STEP_WAITZOOMING: stepWaitZooming(); break;
    case STEP_OPENCARD: stepOpenCard(); break;
    case STEP_OPENCARD2: stepOpenCard2(); break;
    case STEP_CHECKCLEAR: stepCheckClear(); break;
    case STEP_CHANGEWALLPAPER: fetchWallpaper(STEP_CHANGEWALLPAPER2); break;
    case STEP_CHANGEWALLPAPER2:
        takeWallpaper();
        step = _nextStep;
        _nextStep = STEP_NONE;
        break;
    default: break;
    }
    addPlayTime();
}

// GameScreen::curTime is the previous frame's length, stored by the shell after this update.
void ComSpiderSolitaire::addPlayTime() {
    if (_playing != PLAYING_PLAY) return;
    _game.addPlayTime(GameScreen::curTime);
    setTime(_game.counters().time);
}

void ComSpiderSolitaire::stepInit() {
    if (GameScreen::scrBase) GameScreen::scrBase->setBlackLevel(0);
    initializeResource();
    resetLayout();
    prepareControls();
    getStatus(STEP_CLEARSTAGE);
}

// Until the New Game dialog comes, a start without a stored game deals a game of the level the
// command list holds; a first start, which holds none, gets one suit, the easiest game.
void ComSpiderSolitaire::stepChooseLevel2() {
    if (owner()->playStatus.empty() && (owner()->level < 1 || owner()->level > 3)) owner()->level = 1;
    step = STEP_PREPARESTAGE;
}

void ComSpiderSolitaire::stepPrepareStage() {
    owner()->scrSizeChangeable = true;
    sendPlaying();
    prepareStage("");
}

// A stored game is taken up as it stands; otherwise the game is dealt, or dealt again on a retry.
void ComSpiderSolitaire::prepareStage(const std::string& mode) {
    ComMobileSolitaire::prepareStage(mode);
    const bool retry = mode == "retry" && !_cards.empty();
    if (!retry) {
        clearAllCards();
        buildBGImages();
    }
    rebuildTableauSpaces();
    prepareTouchParts();
    while (int(_toolbarJokers.size()) < JOKER_AMOUNT) addToolbarJoker();
    setTime(0);
    const std::string record = owner()->playStatus;
    owner()->playStatus.clear();
    if (!record.empty() && restoreGame(record)) step = STEP_STARTGAME;
    else dealGame(retry);
}

// The model changes at once; the cards fly to show it, and the game starts when the last lands.
void ComSpiderSolitaire::dealGame(bool retry) {
    stopTweens();
    _savedGame.clear();
    if (retry && _game.retry()) {
        restackCards();
    } else {
        clearAllCards();
        _game.newDeal(owner()->level);
        prepareCards();
    }
    showModel();
    flyDeal();
    step = STEP_NONE;
    _nextStep = STEP_STARTGAME;
}

// One sprite per card of the model, in making order, added to the card layer in stock order so
// that each card drawn later lies over the earlier ones.
void ComSpiderSolitaire::prepareCards() {
    for (int id = 0; id < SpiderCard::CARD_COUNT; ++id) {
        const SpiderCard model = SpiderCard::fromId(id, _game.level());
        auto card = createCard(model.mark, model.number, 1);
        card->id = id;
        _cards.push_back(card);
    }
    for (int id : _game.state().saveStocks) _baseSprite->addChild(_cards[id]);
}

// A retry keeps the cards: each goes back below the screen, in shuffle order, as a new deal's do.
void ComSpiderSolitaire::restackCards() {
    cancelDragCards(false);
    for (const auto& card : _selectedCards) card->setSelected(false);
    _selectedCards.clear();
    for (int id : _game.state().saveStocks) {
        const auto& card = _cards[id];
        card->setX(SCRSIZE_CX / 2.0);
        card->setY(SCRSIZE_CY + card->height());
        bringToFront(card);
    }
}

// The piles, faces, undo records and counters on screen become the model's; no card moves.
void ComSpiderSolitaire::showModel() {
    const SpiderTable& table = _game.table();
    const auto view = [this](const SpiderTable::Pile& pile) {
        Pile cards;
        for (const SpiderCard& model : pile) {
            const auto& card = _cards.at(model.id);
            card->setBackside(model.backside);
            cards.push_back(card);
        }
        return cards;
    };
    _tableaus.resize(SpiderTable::TABLEAU_COUNT);
    for (int c = 0; c < SpiderTable::TABLEAU_COUNT; ++c) _tableaus[c] = view(table.tableaus[c]);
    _stocks = view(table.stock);
    _wastes = view(table.waste);
    _sequences = _game.state().sequences;
    const SpiderCounters& counters = _game.counters();
    setTime(counters.time);
    setMoves(counters.moves);
    setUsedJoker(counters.usedJoker);
    setUndoCount(counters.undoCount);
    setCoins(counters.coins);
    setHints(counters.hints);
}

// The 54 dealt cards in the order they were dealt, row by row, then the stock bottom first.
void ComSpiderSolitaire::flyDeal() {
    int k = 0;
    for (size_t row = 0; row < 6; ++row)
        for (const auto& column : _tableaus)
            if (row < column.size()) flyCard(column[row], 0.1 + 0.02 * k, k % 4 == 0), ++k;
    for (size_t i = 0; i < _stocks.size(); ++i) flyCard(_stocks[i], 1.38 + 0.001 * double(i), i == 0);
}

// The model has already changed: the piles follow it at once and the changed cards fly to their
// places; the table settles when they have landed.
void ComSpiderSolitaire::showChange(const SpiderChange& change) {
    showModel();
    Pile moved;
    for (const auto& card : change.cards) moved.push_back(_cards.at(card.cardId));
    moveCards(moved);
    if (tweenCount() > 0) {
        step = STEP_NONE;
        _nextStep = STEP_OPENCARD;
    } else {
        step = STEP_OPENCARD;
    }
}

// A column that grew or shrank spaces its cards anew: the cards the change did not move follow,
// keeping their order, so the run just laid on them stays on top.
void ComSpiderSolitaire::moveColumnsToPlaces() {
    for (const auto& column : _tableaus) {
        Pile off;
        for (const auto& card : column) {
            const auto place = getCardPos(card);
            if (place && !hasTweenForCard(card) && (card->x() != place->x || card->y() != place->y)) off.push_back(card);
        }
        moveCards(off, true, 0.3, false);
    }
}

// One settling step a frame: a complete run goes to the waste, then face-down tops turn up a
// moment after the table stands still, then the win is checked.
void ComSpiderSolitaire::stepOpenCard() {
    moveColumnsToPlaces();
    if (const auto cleared = _game.clearRun()) {
        playSound(SOUND_DISCARD);
        showChange(*cleared);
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
    if (_game.turnUp()) playSound(SOUND_TURNUP);
    showModel();
    step = STEP_CHECKCLEAR;
}

void ComSpiderSolitaire::stepCheckClear() {
    if (!_game.checkGameClear()) {
        step = STEP_TOMAIN;
        return;
    }
    _playing = PLAYING_NONE;
    step = STEP_CLEAR;
}

// A touch while the table settles settles it at once, so that no clearing, turn-up or win is
// lost to the touch's own step.
bool ComSpiderSolitaire::acceptsCardTouch() {
    if (step == STEP_MAIN) return true;
    if (step != STEP_OPENCARD && step != STEP_OPENCARD2 && step != STEP_CHECKCLEAR) return false;
    _game.settle();
    showModel();
    updateAllCardsPos();
    if (_game.checkGameClear()) {
        stepCheckClear();
        return false;
    }
    step = STEP_MAIN;
    return true;
}

void ComSpiderSolitaire::touchBeginCard(const GpuSolitaireCardLocation& location) {
    if (!acceptsCardTouch()) return;
    if (location.type == SpiderTable::TYPE_STOCK) dealFromStock();
    else if (location.type == SpiderTable::TYPE_TABLEAU) holdRun(location);
}

// Only a run the rules let go is picked up. It hangs half a card above the finger, so the finger
// does not hide it; held still, it may open the slide-selection balloon.
void ComSpiderSolitaire::holdRun(const GpuSolitaireCardLocation& location) {
    if (!SpiderRules::canDrag(_game.table(), location.column, location.index)) return;
    const Pile& column = _tableaus.at(location.column);
    _dragCards.assign(column.begin() + location.index, column.end());
    bringToFrontArray(_dragCards);
    const auto size = layoutPoint("cardSize");
    _dragPoint = {0, size ? size->y / 2 : 0};
    followFinger();
    _untilZooming = UNTIL_ZOOMING_TIME;
    step = SettingManager::statusSlideSelection ? STEP_WAITZOOMING : STEP_MAIN;
    playSound(SOUND_HOLD);
}

void ComSpiderSolitaire::touchEndCard(const GpuSolitaireCardLocation&) { endHold(); }

void ComSpiderSolitaire::releaseDragCards() { endHold(); }

void ComSpiderSolitaire::dealFromStock() {
    const SpiderTable& table = _game.table();
    if (SpiderRules::dealRefusal(table) == SpiderRules::DEAL_EMPTY_COLUMN) {
        showMessage(SpiderRules::emptyColumnMessage(GameScreen::lang == "en"));
        return;
    }
    const auto dealt = _game.dealRow();
    if (!dealt) return;
    playSound(SOUND_DECK);
    showChange(*dealt);
}

void ComSpiderSolitaire::flyCard(const CardPtr& card, double delay, bool sound) {
    const auto place = getCardPos(card);
    if (!place) return;
    auto tween = rt::tween::Tween::create(card, 0.5, rt::tween::Easing::OutCirc);
    tween->setDelay(delay);
    tween->onStart([this, weak = std::weak_ptr<GpuSolitaireCard>(card), sound] {
        if (auto flying = weak.lock()) bringToFront(flying);
        if (sound) playSound(SOUND_SLIDE);
    });
    tween->moveTo(place->x, place->y);
    addTween(tween, true, true, card);
}

void ComSpiderSolitaire::clearStage(bool forRestart) {
    ComMobileSolitaire::clearStage(forRestart);
    _playing = PLAYING_NONE;
    stopBGM(BGM_GAME);
    while (!_toolbarJokers.empty()) deleteToolbarJoker();
    clearTableauSpaces();
    clearTouchParts();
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

void ComSpiderSolitaire::startGame() {
    for (const auto& card : _cards) card->setTouchable(true);
    _playing = PLAYING_PLAY;
    playBGM(BGM_GAME);
    step = STEP_MAIN;
}

// Takes the stored "save" record (declaration and data wrapper) and keeps what the wrapper holds,
// as written, as the game in play. A record that does not read as a saved game is dropped.
bool ComSpiderSolitaire::restoreGame(const std::string& record) {
    try {
        const auto doc = rt::xml::Document::parse(record);
        const auto root = doc.root();
        if (root.name() != "data" || !root.child("status")) return false;
        const size_t open = record.find('>', record.find("<data"));
        const size_t close = record.rfind("</data>");
        _savedGame = record.substr(open + 1, close - open - 1);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Until the stored game has been taken up, "none" keeps the shell from removing it.
std::string ComSpiderSolitaire::playStatus() const {
    if (_playing != PLAYING_NONE || !_savedGame.empty()) return _savedGame;
    return owner()->playStatus.empty() ? "" : "none";
}

void ComSpiderSolitaire::saveConfigToArray(std::vector<std::string>& data) { SettingManager::saveConfigToArray(data); }

void ComSpiderSolitaire::loadConfigFromXml(const rt::xml::Document& data) { SettingManager::loadConfigFromXml(data.root()); }

double ComSpiderSolitaire::bgmVolume() const { return SettingManager::statusBgmVolume; }

double ComSpiderSolitaire::seVolume() const { return SettingManager::statusSeVolume; }

void ComSpiderSolitaire::prepareBGM(int number) {
    if (number != BGM_GAME || !GameScreen::BGM_ON || _BGMs.count(number)) return;
    if (auto music = loadSound(BGM_GAME_FILE)) _BGMs[number] = music;
}

void ComSpiderSolitaire::onAppActive(rt::gpu::Event& event) {
    ComMobileSolitaire::onAppActive(event);
    if (GameScreen::soundBGM) GameScreen::soundBGM->playEx(0, 10000);
}

void ComSpiderSolitaire::onAppDeactive(rt::gpu::Event& event) {
    ComMobileSolitaire::onAppDeactive(event);
    if (GameScreen::soundBGM) GameScreen::soundBGM->stopEx();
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
    _zoomingThreshold = table.zoomingThreshold;
    _clickThreshold = table.clickThreshold;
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

namespace {

const std::array<const char*, 6> TOOLBAR_PICTURES = {"toolbtn_joker", "toolbtn_undo", "toolbtn_hint",
                                                     "toolbtn_new", "toolbtn_menu", "toolbtn_setting"};
constexpr double JOKER_BADGE_LEFT = 12;   // the first badge's left edge on the Joker button
constexpr double JOKER_BADGE_STEP = 4;    // each later one stands this much further left

}

void ComSpiderSolitaire::prepareControls() {
    ComMobileSolitaire::prepareControls();
    if (!_toolbar) createToolbar();
    if (!_toolbarActBtn) createToolbarToggle();
    resetToolbarLayout();
}

void ComSpiderSolitaire::createToolbar() {
    if (!_textureAtlas || !_baseUITop) return;
    _toolbar = GpuToolbar::create();
    for (const char* name : TOOLBAR_PICTURES)
        _toolbar->addButton(_textureAtlas->getTexture(name), _textureAtlas->getTexture(std::string(name) + "2"));
    _baseUITop->addChild(_toolbar);
    // Small screens start with the table free; the first layout puts the bar out of sight at once.
    if (!SpiderTableLayout::isLarge(layoutType())) _toolbar->hide();
    _toolbar->addEventListener(QuorvaneGpuEvent::CLICK, [this](rt::gpu::Event& event) {
        onToolbarClick(int(static_cast<QuorvaneGpuEvent&>(event).nValue));
    });
}

// The buttons' actions belong to the play screens, which come later.
void ComSpiderSolitaire::onToolbarClick(int) {}

void ComSpiderSolitaire::createToolbarToggle() {
    if (!_textureAtlas || !_baseUI) return;
    _toolbarActBtn = std::make_shared<rt::gpu::Button>(_textureAtlas->getTexture("btn_toolbar"), "",
                                                       _textureAtlas->getTexture("btn_toolbar2"));
    _toolbarActBtn->addEventListener(rt::gpu::Event::TOUCH, [this](rt::gpu::Event& event) { onToolbarToggleTouch(event); });
    _baseUI->addChild(_toolbarActBtn);
}

void ComSpiderSolitaire::onToolbarToggleTouch(rt::gpu::Event& event) {
    auto& touches = static_cast<rt::gpu::TouchEvent&>(event);
    if (!_toolbarActBtn->enabled() || !touches.getTouch(_toolbarActBtn.get(), rt::gpu::TouchPhase::Began)) return;
    if (_toolbar) {
        if (_toolbar->shown()) _toolbar->hide();
        else _toolbar->show();
    }
    event.stopPropagation();
}

void ComSpiderSolitaire::resetToolbarLayout() {
    if (!_toolbar || !_toolbarActBtn) return;
    const double ui = _uiScale;
    const int type = layoutType();
    const bool stockRight = SettingManager::statusLayout == SettingManager::LAYOUTTYPE_RIGHT;
    _toolbar->setScaleX(ui);
    _toolbar->setScaleY(ui);
    _toolbarActBtn->setScaleX(ui);
    _toolbarActBtn->setScaleY(ui);
    _toolbar->setScreenSize({SCRSIZE_CX / ui, SCRSIZE_CY / ui});
    if (type == LAYOUTTYPE_LARGE_LANDSCAPE)
        _toolbar->setAlign(stockRight ? GpuToolbar::ALIGN_LEFT : GpuToolbar::ALIGN_RIGHT);
    else
        _toolbar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    const bool large = SpiderTableLayout::isLarge(type);
    _toolbar->setMarginHorz(large ? 12 : 4);
    _toolbar->setMarginVert(large ? 12 : 4);
    // The toggle stands on the side away from the stock.
    _toolbarActBtn->setVisible(!large);
    if (!large) {
        const double inset = (type == LAYOUTTYPE_SMALL_PORTRAIT ? 4 : 8) * ui;
        _toolbarActBtn->setX(stockRight ? inset : SCRSIZE_CX - inset - _toolbarActBtn->width());
        _toolbarActBtn->setY((type == LAYOUTTYPE_SMALL_PORTRAIT ? 62 : 12) * ui);
    }
    _toolbar->rebuild();
}

void ComSpiderSolitaire::addToolbarJoker() {
    auto button = _toolbar ? _toolbar->getItem(TOOLBTN_JOKER) : nullptr;
    if (!button || int(_toolbarJokers.size()) >= JOKER_AMOUNT) return;
    auto picture = std::make_shared<rt::gpu::Image>(_textureAtlas->getTexture("btn_joker"));
    picture->setX(-picture->width() / 2);
    picture->setY(-picture->height() / 2);
    auto badge = std::make_shared<rt::gpu::Sprite>();
    badge->addChild(picture);
    const double left = JOKER_BADGE_LEFT - JOKER_BADGE_STEP * double(_toolbarJokers.size());
    badge->setX(left + picture->width() / 2);
    badge->setY(picture->height() / 2);
    button->addChild(badge);
    _toolbarJokers.push_back(badge);
}

void ComSpiderSolitaire::deleteToolbarJoker() {
    if (_toolbarJokers.empty()) return;
    _toolbarJokers.back()->removeFromParent(true);
    _toolbarJokers.pop_back();
}

void ComSpiderSolitaire::rebuildTableauSpaces() {
    clearTableauSpaces();
    const auto size = layoutPoint("cardSize");
    if (!_baseSprite || !size) return;
    const int bottom = getBottomCardIndex();
    for (int column = 0; column < TABLEAU_COUNT; ++column) {
        const auto slot = getTableauCardPos(column, 0);
        if (!slot) continue;
        auto space = std::make_shared<rt::gpu::Quad>(size->x, size->y, 0x000000);
        space->setAlpha(0);
        space->setX(slot->x - size->x / 2);
        space->setY(slot->y - size->y / 2);
        space->addEventListener(rt::gpu::Event::TOUCH, [this, column](rt::gpu::Event& event) { onTableauSpaceTouch(event, column); });
        if (bottom >= 0) _baseSprite->addChildAt(space, bottom);
        else _baseSprite->addChild(space);
        _tableauSpaces.push_back(space);
    }
}

void ComSpiderSolitaire::clearTableauSpaces() {
    for (const auto& space : _tableauSpaces) space->removeFromParent(true);
    _tableauSpaces.clear();
}

void ComSpiderSolitaire::scrSizeChanged() {
    ComMobileSolitaire::scrSizeChanged();
    if (!_baseSprite) return;
    buildBGImages();
    rebuildTableauSpaces();
    prepareTargetCard();
    resetToolbarLayout();
    if (owner() && owner()->webView()) {
        owner()->deleteIconBanner();
        showIconBanner();
    }
}

// Half-size, centred across the top: 320 x 50 times the whole number of 320s in the short side.
void ComSpiderSolitaire::showIconBanner() {
    const double zoom = std::max(1, std::min(SCRSIZE_CX, SCRSIZE_CY) / 320);
    const rt::gpu::Rectangle rect{(SCRSIZE_CX - 320 * zoom) / 2, 0, 320 * zoom, 50 * zoom};
    if (owner()) owner()->createIconBannerY(rect, true);
}

// --- touch input: drop targets, tap selection, slide selection ---

namespace {

constexpr double ZOOMING_FADE_TIME = 0.1;
constexpr int ZOOMING_MIRROR_COLUMN = 5;   // the balloon opens to the left from this column on

}

void ComSpiderSolitaire::setHoverCard(const CardPtr& card) {
    if (card == _hoverCard) return;
    // A selected card keeps its border when the drop target moves off it.
    if (_hoverCard) _hoverCard->setSelected(_hoverCard == selectedCard());
    _hoverCard = card;
    if (_hoverCard) _hoverCard->setSelected(true);
}

void ComSpiderSolitaire::setSelectedCard(const CardPtr& card) {
    if (const auto previous = selectedCard()) previous->setSelected(previous == _hoverCard);
    _selectedCards.clear();
    if (!card) return;
    _selectedCards.push_back(card);
    _selectedMoves = _game.counters().moves;
    card->setSelected(true);
}

// A tap selection belongs to the table it was made on: a deal, an undo or a Joker since then
// drops it, so that it never moves cards the player did not choose.
void ComSpiderSolitaire::dropStaleSelection() {
    if (!_selectedCards.empty() && _game.counters().moves != _selectedMoves) setSelectedCard(nullptr);
}

std::optional<GpuSolitaireCardTarget> ComSpiderSolitaire::chooseDropTarget() {
    if (_dragCards.empty() || !_baseSprite) return std::nullopt;
    const auto from = _game.place(_dragCards.front()->id);
    if (!from || from->type != SpiderTable::TYPE_TABLEAU) return std::nullopt;
    rt::gpu::Rectangle held = _dragCards.front()->bounds(_baseSprite.get());
    if (_dragCards.size() > 1) held = held.unite(_dragCards.back()->bounds(_baseSprite.get()));
    const auto targets = getDropTargets(held);
    const auto column = SpiderRules::chooseDropTarget(_game.table(), from->column, from->index, targets);
    if (!column) return std::nullopt;
    return *std::find_if(targets.begin(), targets.end(), [&column](const auto& t) { return t.column == *column; });
}

std::vector<GpuSolitaireCardTarget> ComSpiderSolitaire::getDropTargets(const rt::gpu::Rectangle& held) {
    const auto size = layoutPoint("cardSize");
    if (!size || !_baseSprite) return {};
    std::vector<rt::gpu::Rectangle> areas;
    for (int c = 0; c < int(_tableaus.size()); ++c) {
        const auto slot = getTableauCardPos(c, 0);
        if (!slot) return {};
        const Pile& column = _tableaus[c];
        std::optional<rt::gpu::Rectangle> top;
        for (int i = int(column.size()) - 1; i >= 1 && !top; --i)
            if (std::find(_dragCards.begin(), _dragCards.end(), column[i]) == _dragCards.end())
                top = column[i]->bounds(_baseSprite.get());
        areas.push_back(SpiderDropArea::columnArea(*slot, *size, SCRSIZE_CY, top));
    }
    return SpiderDropArea::candidates(held, areas, size->x);
}

// The column the held run would land on lights up: its top card's border, or the marker over
// an empty column.
void ComSpiderSolitaire::showDropTarget() {
    const auto target = chooseDropTarget();
    const Pile* column = target ? &_tableaus.at(target->column) : nullptr;
    setHoverCard(column && !column->empty() ? column->back() : nullptr);
    const auto slot = column && column->empty() ? getTableauCardPos(target->column, 0) : std::nullopt;
    if (!slot || !_targetCard || !_baseSprite) {
        hideTargetCard();
        return;
    }
    _targetCard->setX(slot->x);
    _targetCard->setY(slot->y);
    if (!_targetCard->parent()) {
        const int bottom = getBottomCardIndex();
        if (bottom >= 0) _baseSprite->addChildAt(_targetCard, bottom);
        else _baseSprite->addChild(_targetCard);
    }
    _targetCard->setSelected(true);
}

void ComSpiderSolitaire::hideTargetCard() {
    if (!_targetCard) return;
    _targetCard->setSelected(false);
    _targetCard->removeFromParent();
}

void ComSpiderSolitaire::draggingCard() {
    if (!_selectedCards.empty()) {
        const int64_t held = heldMs();
        const double dx = std::abs(_dragCurPos.x - _dragStartPos.x);
        const double dy = std::abs(_dragCurPos.y - _dragStartPos.y);
        if (held > CLICK_TIME || dx >= _clickThreshold || dy >= _clickThreshold) setSelectedCard(nullptr);
    }
    if (step == STEP_MAIN) showDropTarget();
    else if (step == STEP_ZOOMING) slideZooming();
}

int64_t ComSpiderSolitaire::heldMs() const {
    auto* app = rt::app::Application::current();
    return app ? app->clock().nowMs() - _touchTime : 0;
}

bool ComSpiderSolitaire::isTap() const {
    return heldMs() <= CLICK_TIME && std::abs(_dragCurPos.x - _dragStartPos.x) < _clickThreshold &&
           std::abs(_dragCurPos.y - _dragStartPos.y) < _clickThreshold;
}

// The drop comes before the tap: a card lifted at once over the next column's legal place goes
// there. A hold whose step was taken over meanwhile (an undo, a new game) only goes back.
void ComSpiderSolitaire::endHold() {
    if (_dragCards.empty()) return;
    setHoverCard(nullptr);
    hideTargetCard();
    fadeOutZooming();
    _dragCardMovable = true;
    dropStaleSelection();
    if (step != STEP_MAIN && step != STEP_WAITZOOMING && step != STEP_ZOOMING) {
        cancelDragCards(false);
        return;
    }
    const CardPtr head = _dragCards.front();
    if (const auto target = chooseDropTarget()) {
        if (const auto moved = _game.moveRun(head->id, target->column)) {
            setSelectedCard(nullptr);
            _dragCards.clear();
            playSound(SOUND_PUT);
            showChange(*moved);
            return;
        }
    }
    if (isTap()) {
        tapCard(head);
        return;
    }
    setSelectedCard(nullptr);
    slideBack();
}

// With a selection, a tap on another column's top card one higher moves the selected run there;
// otherwise the tapped card takes the selection, or gives it up when it had it.
void ComSpiderSolitaire::tapCard(const CardPtr& card) {
    cancelDragCards(false);
    if (const auto selected = selectedCard()) {
        const auto column = SpiderRules::tapMoveColumn(_game.table(), selected->id, card->id);
        if (column && moveSelectedRun(*column)) return;
    }
    setSelectedCard(card == selectedCard() ? nullptr : card);
    step = STEP_MAIN;
}

// Checked against the model as it stands: the selection must still head a movable run.
bool ComSpiderSolitaire::moveSelectedRun(int column) {
    const auto selected = selectedCard();
    const auto moved = selected ? _game.moveRun(selected->id, column) : std::nullopt;
    if (!moved) return false;
    setSelectedCard(nullptr);
    playSound(SOUND_PUT);
    showChange(*moved);
    return true;
}

// A step already waiting for the running tweens (a deal still landing) keeps its turn.
void ComSpiderSolitaire::slideBack() {
    if (cancelDragCards(true)) playSound(SOUND_SLIDE);
    if (tweenCount() == 0) {
        step = STEP_MAIN;
        return;
    }
    step = STEP_NONE;
    if (_nextStep == STEP_NONE) _nextStep = STEP_MAIN;
}

// Only while the player may act and holds nothing: a move from here while the table settles or
// a run is held would act on a table that is about to change.
void ComSpiderSolitaire::onTableauSpaceTouch(rt::gpu::Event& event, int column) {
    const auto* space = dynamic_cast<const rt::gpu::DisplayObject*>(event.currentTarget());
    if (!space || !static_cast<rt::gpu::TouchEvent&>(event).getTouch(space, rt::gpu::TouchPhase::Began)) return;
    dropStaleSelection();
    if (step != STEP_MAIN || !_dragCards.empty() || !selectedCard()) return;
    if (!_game.table().tableaus.at(size_t(column)).empty()) return;
    if (moveSelectedRun(column)) event.stopPropagation();
}

// On the small layouts the table itself shows and hides the toolbar, when the player wants it.
bool ComSpiderSolitaire::touchBeginBaseUI(rt::gpu::Point) {
    if (_menu && _menu->shown()) return true;
    if (!SettingManager::statusShowHideToolbarByTouchScreen || !_toolbar || SpiderTableLayout::isLarge(layoutType()))
        return false;
    if (_toolbar->shown()) _toolbar->hide();
    else _toolbar->show();
    return true;
}

// Made with the first game; a retry starts with none of them showing.
void ComSpiderSolitaire::prepareTouchParts() {
    if (!_targetCard && _textureAtlas) {
        _targetCard = std::make_shared<GpuSolitaireCard>(this);
        prepareTargetCard();
    }
    if (!_zoomingBaloon) _zoomingBaloon = std::make_shared<SpiderZoomingBaloon>(this, _textureZoomingBaloon);
    setHoverCard(nullptr);
    hideTargetCard();
    _zoomingBaloon->removeFromParent();
    _dragCardMovable = true;
}

void ComSpiderSolitaire::prepareTargetCard() {
    const auto art = layoutPoint("originalCardSize");
    if (!_targetCard || !art) return;
    const bool shown = bool(_targetCard->parent());
    _targetCard->prepareNullCard(*art, _textureSelect);
    _targetCard->setScaleX(_cardScale);
    _targetCard->setScaleY(_cardScale);
    _targetCard->setTouchable(false);
    _targetCard->setSelected(shown);
}

void ComSpiderSolitaire::clearTouchParts() {
    _hoverCard.reset();
    if (_targetCard) _targetCard->finalize();
    _targetCard.reset();
    if (_zoomingBaloon) _zoomingBaloon->removeFromParent(true);
    _zoomingBaloon.reset();
    _zoomingColumn = _zoomingIndex = -1;
    _dragCardMovable = true;
}

// Held still, the finger opens the balloon; moved a third of a card first, it simply drags.
void ComSpiderSolitaire::stepWaitZooming() {
    const auto size = layoutPoint("cardSize");
    if (_dragCards.empty() || !size) {
        step = STEP_MAIN;
        return;
    }
    if (std::abs(_dragCurPos.x - _dragStartPos.x) >= size->x / 3 || std::abs(_dragCurPos.y - _dragStartPos.y) >= size->y / 3) {
        step = STEP_MAIN;
        showDropTarget();
        return;
    }
    _untilZooming -= GameScreen::curTime;
    if (_untilZooming > 0) return;
    setSelectedCard(nullptr);
    beginZooming();
    step = STEP_ZOOMING;
}

void ComSpiderSolitaire::beginZooming() {
    const auto place = _dragCards.empty() ? std::nullopt : _game.place(_dragCards.front()->id);
    const auto size = layoutPoint("cardSize");
    if (!_zoomingBaloon || !_baseSprite || !size || !place || place->type != SpiderTable::TYPE_TABLEAU) return;
    _zoomingColumn = place->column;
    _zoomingIndex = place->index;
    showZoomingCards();
    const bool mirrored = _zoomingColumn >= ZOOMING_MIRROR_COLUMN;
    _zoomingBaloon->setScaleX(_cardScale);
    _zoomingBaloon->setScaleY(_cardScale);
    const double height = (_textureZoomingBaloon ? _textureZoomingBaloon->height() : 0) * _cardScale;
    _zoomingBaloon->setY(SpiderZoomingBaloon::placementY(_dragCurPos.y, height, bannerBottom(), SCRSIZE_CY));
    const double first = getTableauCardPos(_zoomingColumn, 0).value_or(_dragCurPos).x;
    _zoomingBaloon->setX(first + (mirrored ? -size->x / 2 : size->x / 2));
    _zoomingBaloon->setAlpha(0);
    if (!_zoomingBaloon->parent()) _baseSprite->addChild(_zoomingBaloon);
    fadeZooming(1);
    _dragCardMovable = false;
    _zoomingStartPos = _dragCurPos;
}

void ComSpiderSolitaire::showZoomingCards() {
    const SpiderTable& table = _game.table();
    const auto& pile = table.tableaus.at(size_t(_zoomingColumn));
    SpiderZoomingBaloon::Faces faces;
    for (int k = 0; k < 3; ++k) {
        const int i = _zoomingIndex - 1 + k;
        if (i < 0 || i >= int(pile.size())) continue;
        const SpiderCard& card = pile[size_t(i)];
        faces[size_t(k)] = SpiderZoomingBaloon::Face{card.mark, card.number, card.backside,
                                                     !SpiderRules::canDrag(table, _zoomingColumn, i)};
    }
    const auto art = layoutPoint("originalCardSize").value_or(rt::gpu::Point{0, 0});
    _zoomingBaloon->showCards(faces, _zoomingColumn >= ZOOMING_MIRROR_COLUMN, QuorvaneButtonDisplayState::bigSize, art,
                              _textureAtlas, _textureCardBack, _textureSelect);
}

// Sideways takes the run of the card pointed at out of the column; up and down point at the
// card before or after, never at a face-down one.
void ComSpiderSolitaire::slideZooming() {
    const SpiderTable& table = _game.table();
    if (_zoomingColumn < 0 || _zoomingIndex >= int(table.tableaus.at(size_t(_zoomingColumn)).size())) return;
    const auto& pile = table.tableaus[size_t(_zoomingColumn)];
    const double dx = _dragCurPos.x - _zoomingStartPos.x;
    const double dy = _dragCurPos.y - _zoomingStartPos.y;
    if (std::abs(dx) >= _zoomingThreshold && SpiderRules::canDrag(table, _zoomingColumn, _zoomingIndex)) {
        const Pile& column = _tableaus.at(size_t(_zoomingColumn));
        for (const auto& card : column) updateCardPos(card);
        fadeOutZooming();
        _dragCards.assign(column.begin() + _zoomingIndex, column.end());
        bringToFrontArray(_dragCards);
        _dragCardMovable = true;
        followFinger();
        step = STEP_MAIN;
        showDropTarget();
        return;
    }
    if (std::abs(dy) < _zoomingThreshold) return;
    const int next = _zoomingIndex + (dy > 0 ? 1 : -1);
    if (next < 0 || next >= int(pile.size())) return;
    _zoomingStartPos = _dragCurPos;
    if (pile[size_t(next)].backside) return;
    _zoomingIndex = next;
    showZoomingCards();
}

void ComSpiderSolitaire::fadeOutZooming() {
    if (!_zoomingBaloon) return;
    _zoomingBaloon->setBordersOff();
    if (_zoomingBaloon->parent()) fadeZooming(0);
}

// Each fade supersedes the one before, so a fade-out still running never hides a new opening.
void ComSpiderSolitaire::fadeZooming(double alpha) {
    const int fade = ++_zoomingFade;
    const std::weak_ptr<SpiderZoomingBaloon> weak = _zoomingBaloon;
    auto tween = std::make_shared<rt::tween::Tween>(ZOOMING_FADE_TIME);
    tween->animate([weak] { const auto baloon = weak.lock(); return baloon ? baloon->alpha() : 0.0; },
                   [this, weak, fade, alpha](double value) {
                       const auto baloon = weak.lock();
                       if (!baloon || fade != _zoomingFade) return;
                       baloon->setAlpha(value);
                       if (alpha <= 0 && value <= 0) baloon->removeFromParent();
                   },
                   alpha);
    addTween(tween);
}

double ComSpiderSolitaire::bannerBottom() const {
    const auto& ads = AdManager::curManager();
    const auto& at = isPortrait() ? ads.adFloatPosPortrait : ads.adFloatPosLandscape;
    const auto size = ads.curAdSize();
    return at ? at->y + (size ? size->y : 0) : 0;
}
