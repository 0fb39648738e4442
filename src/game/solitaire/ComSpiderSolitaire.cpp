#include "game/solitaire/ComSpiderSolitaire.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/ScrBase.h"
#include "game/TextureRegionList.h"
#include "rt/app/Application.h"
#include "rt/gpu/Texture.h"
#include "rt/fs/AssetFolder.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/xml/Document.h"

namespace {

std::string element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

std::string flagText(bool value) { return value ? "true" : "false"; }

// The shortest decimal that reads back as the same double ("0.5", "1").
std::string volumeText(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void readInteger(const rt::xml::Element& root, const char* name, int& value) {
    if (auto n = root.child(name).integer()) value = static_cast<int>(*n);
}

void readFlag(const rt::xml::Element& root, const char* name, bool& value) {
    if (auto e = root.child(name)) value = e.text() == "true";
}

bool readNumber(const rt::xml::Element& root, const char* name, double& value) {
    auto n = root.child(name).number();
    if (n) value = *n;
    return n.has_value();
}

}

ComSpiderSolitaire::ComSpiderSolitaire(CommandList* owner) : Command(owner) {
    // Held back until the table background stands, so a resize cannot catch it half built.
    if (owner) owner->scrSizeChangeable = false;
    if (!_texture) prepareAtlas();
    loadStatistics();
}

bool ComSpiderSolitaire::isLargeScreen(int width, int height) {
    return std::min(width, height) >= LARGE_SHORT_SIDE && std::max(width, height) >= LARGE_LONG_SIDE;
}

void ComSpiderSolitaire::releaseAtlas() {
    _texture.reset();
    _textureAtlas.reset();
    SCRSIZE_CX = SCRSIZE_CY = 0;
}

// Chosen once by the screen the game starts on; turning the phone later keeps it.
void ComSpiderSolitaire::prepareAtlas() {
    const rt::app::Application* stage = GameScreen::nativeStage();
    SCRSIZE_CX = stage ? stage->stageWidth() : 0;
    SCRSIZE_CY = stage ? stage->stageHeight() : 0;
    _largeScreen = isLargeScreen(SCRSIZE_CX, SCRSIZE_CY);
    QuorvaneButtonDisplayState::bigSize = _largeScreen;
    _textureAtlas = loadAtlas(_largeScreen ? TEXTURE_M : TEXTURE_S);
    if (_textureAtlas) {
        _texture = _textureAtlas->texture();
        _particleTexture = _textureAtlas->getTexture("star2");
    }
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

void ComSpiderSolitaire::update() {
    switch (step) {
    case STEP_INIT: stepInit(); break;
    case STEP_CLEARSTAGE:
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
    GameScreen::setDirectBGMVolume(statusBgmVolume);
    GameScreen::setVolume(statusSeVolume);
    step = STEP_CLEARSTAGE;
}

void ComSpiderSolitaire::stepChooseLevel2() {
    step = owner()->playStatus.empty() ? STEP_IDLE : STEP_PREPARESTAGE;
}

void ComSpiderSolitaire::stepPrepareStage() {
    owner()->scrSizeChangeable = true;
    const std::string record = owner()->playStatus;
    owner()->playStatus.clear();
    if (restoreGame(record)) {
        _playing = PLAYING_PLAY;
        step = STEP_MAIN;
    } else {
        step = STEP_IDLE;
    }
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

void ComSpiderSolitaire::saveConfigToArray(std::vector<std::string>& data) {
    data.push_back(element("layout", std::to_string(statusLayout)));
    data.push_back(element("smartCardLayout", flagText(statusSmartCardLayout)));
    data.push_back(element("slideSelection", flagText(statusSlideSelection)));
    data.push_back(element("undoWithBackButton", flagText(statusUndoWithBackButton)));
    data.push_back(element("showHideToolbarByTouchScreen", flagText(statusShowHideToolbarByTouchScreen)));
    data.push_back(element("bgmVolume", volumeText(statusBgmVolume)));
    data.push_back(element("seVolume", volumeText(statusSeVolume)));
    data.push_back(element("wallpaper", std::to_string(statusWallpaper)));
    data.push_back(element("cardback", std::to_string(statusCardback)));
}

void ComSpiderSolitaire::loadConfigFromXml(const rt::xml::Document& data) {
    const auto root = data.root();
    readInteger(root, "layout", statusLayout);
    readFlag(root, "smartCardLayout", statusSmartCardLayout);
    readFlag(root, "slideSelection", statusSlideSelection);
    readFlag(root, "undoWithBackButton", statusUndoWithBackButton);
    readFlag(root, "showHideToolbarByTouchScreen", statusShowHideToolbarByTouchScreen);
    if (readNumber(root, "bgmVolume", statusBgmVolume)) GameScreen::setDirectBGMVolume(statusBgmVolume);
    if (readNumber(root, "seVolume", statusSeVolume)) GameScreen::setVolume(statusSeVolume);
    readInteger(root, "wallpaper", statusWallpaper);
    readInteger(root, "cardback", statusCardback);
}

rt::gpu::EventDispatcher::ListenerPtr ComSpiderSolitaire::addEventListener(const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener) {
    return _eventDispatcher.addEventListener(type, std::move(listener));
}

void ComSpiderSolitaire::removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener) {
    _eventDispatcher.removeEventListener(type, listener);
}
