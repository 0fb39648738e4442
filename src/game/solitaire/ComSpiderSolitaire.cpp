#include "game/solitaire/ComSpiderSolitaire.h"

#include <algorithm>
#include <stdexcept>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/TextureRegionList.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/ui/GpuMenu.h"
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
    resetLayout();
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
    switch (step) {
    case STEP_INIT: stepInit(); break;
    case STEP_CLEARSTAGE:
        clearStage(false);
        [[fallthrough]];
    case STEP_PREPAREBG:
        // The table is still empty and the default wallpaper is drawn, not fetched: nothing waits.
        step = STEP_PREPAREBG2;
        break;
    case STEP_PREPAREBG2:
        owner()->scrSizeChangeable = true;
        step = STEP_CHOOSELEVEL;
        break;
    case STEP_CHOOSELEVEL: step = STEP_CHOOSELEVEL2; break;
    case STEP_CHOOSELEVEL2: stepChooseLevel2(); break;
    case STEP_PREPARESTAGE: stepPrepareStage(); break;
    default: break;
    }
}

void ComSpiderSolitaire::stepInit() {
    if (GameScreen::scrBase) GameScreen::scrBase->setBlackLevel(0);
    initializeResource();
    prepareControls();
    step = STEP_CLEARSTAGE;
}

void ComSpiderSolitaire::stepChooseLevel2() {
    step = owner()->playStatus.empty() ? STEP_IDLE : STEP_PREPARESTAGE;
}

void ComSpiderSolitaire::stepPrepareStage() {
    owner()->scrSizeChangeable = true;
    const std::string record = owner()->playStatus;
    owner()->playStatus.clear();
    if (restoreGame(record)) startGame();
    else step = STEP_IDLE;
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
    if (_playing != PLAYING_NONE) return _savedGame;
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
