/*
 * Keeps the framework's shared state in static members and ties the layers, music, caption and
 * shared panels together. The overlay layer must exist before the system info, message box or
 * balloon is asked for, otherwise those calls throw. The volume setters all end in
 * updateBGMVolume, which works out one level and hands it to the current music. Caption calls are
 * passed on to CaptionService, which is separate from the format fields stored here.
 */
#include "game/GameScreen.h"

#include "game/Baloon.h"
#include "game/CaptionService.h"
#include "game/MessageBox.h"
#include "rt/draw/HtmlParser.h"

#include <stdexcept>

#include "game/GameSetting.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/ScrBase.h"
#include "game/TextureRegionList.h"
#include "room/RoomViewer.h"
#include "rt/app/Application.h"

void GameScreen::setVolume(double value) {
    if (value == _volume) return;
    _volume = value;
    updateBGMVolume();
}

void GameScreen::setDirectBGMVolume(double value) {
    if (value == _directBGMVolume) return;
    _directBGMVolume = value;
    updateBGMVolume();
}

void GameScreen::setBGMVolume(double value) {
    if (value == _BGMVolume) return;
    _BGMVolume = value;
    updateBGMVolume();
}

void GameScreen::setBGMFadeVolume(double value) {
    if (value == _BGMFadeVolume) return;
    _BGMFadeVolume = value;
    updateBGMVolume();
}

// Turning the flag on centres the room at once; turning it off leaves the scroll position alone,
// and without a room the flag is merely stored.
void GameScreen::setRoomPosFixed(bool value) {
    _roomPosFixed = value;
    if (value && roomViewer) roomViewer->scrollToCenter();
}

void GameScreen::initialize(bool makeBase, bool createsysbar, double dy, bool mkroom) {
    // The language must be chosen before this call; any value but "en" leaves the current font in
    // place.
    if (lang == "en") fontFace = "_arial";
    if (makeBase) {
        scrBase = std::make_shared<ScrBase>();
        if (createsysbar) scrBase->createSystemBar();
        scrBase->readCookie();
        scrBase->setX(0);
        scrBase->setY(dy);
        scrBase->setBlackLevel(1);
    }
    if (mkroom) {
        roomViewer = std::make_shared<RoomViewer>();
        roomViewer->setX(0);
        roomViewer->setY(dy);
        roomViewer->setShowItemTip(false);
        // The overlay is built first because the room copies its zoom; without an overlay the room
        // keeps its own scale.
        if (scrBase) {
            roomViewer->setScaleX(scrBase->zoom());
            roomViewer->setScaleY(scrBase->zoom());
        }
    }
    textureRegions = std::make_shared<TextureRegionList>();
}

void GameScreen::playBGM(int32_t n) {
    // The old track is stopped and taken out of the factory before the reference to it is dropped.
    if (soundBGM) {
        soundBGM->stopEx();
        GameSoundFactory::remove(soundBGM);
        soundBGM.reset();
    }
    // Stored before the range test, so playBGM(0) leaves curBGM at 0 and soundBGM null.
    curBGM = n;
    if (n < GameSetting::BGM_MIN || n > GameSetting::BGM_MAX) return;
    soundBGM = GameSoundFactory::add("sound/bgm" + std::to_string(n) + ".mp3");
    // A new track has not had the current levels yet, so they are applied before it starts
    // playing.
    updateBGMVolume();
    soundBGM->playEx(0, 10000);
}

void GameScreen::updateBGMVolume() {
    if (!soundBGM) return;
    // The defaults give 0.1 * 1 * 1 = 0.1, and a fade factor of 0.5 halves that to 0.05. A direct
    // volume of 0.3 gives 0.3 whatever the other factors are; a direct volume of 0 counts as set
    // and silences the music.
    soundBGM->setVolume(_directBGMVolume < 0 ? _volume * _BGMVolume * _BGMFadeVolume : _directBGMVolume);
}

// Once the scene graph is set, the stage stored by setNativeStage is no longer consulted.
rt::app::Application* GameScreen::nativeStage() { return gpu ? rt::app::Application::current() : _nativeStage; }

std::string GameScreen::systemInfo() {
    if (!scrBase) throw std::logic_error("the overlay layer does not exist yet");
    return scrBase->systemInfo();
}

void GameScreen::setSystemInfo(const std::string& text) {
    if (!scrBase) throw std::logic_error("the overlay layer does not exist yet");
    scrBase->setSystemInfo(text);
}

std::string GameScreen::caption() { return CaptionService::caption(); }

void GameScreen::setCaption(const std::string& text) { CaptionService::setCaption(text); }

// Only stores the values; nothing here redraws a caption that is already showing.
void GameScreen::captionFormat(double sz, uint32_t col, int32_t hal, int32_t val, int32_t mgn, double al, double glow,
                               uint32_t glowCol, const std::string& tween, double fadetm) {
    captionSize = sz;
    captionColor = col;
    captionHAlign = hal;
    captionVAlign = val;
    captionMargin = mgn;
    captionAlpha = al;
    captionGlow = glow;
    captionGlowColor = glowCol;
    captionTweenType = tween;
    captionFadeTime = fadetm;
}

bool GameScreen::captionTweening() { return CaptionService::tweening(); }

const std::shared_ptr<rt::gpu::Image>& GameScreen::textFieldImage() { return CaptionService::image(); }

const std::shared_ptr<rt::draw::TextField>& GameScreen::textField() { return CaptionService::textField(); }

std::string GameScreen::htmlOf(const std::string& plainText) { return rt::draw::HtmlParser::escape(plainText); }

namespace {

// The hub's shared panels: made on the overlay and initialized on first request, finalized and
// taken off it on delete.
template <class Panel>
std::shared_ptr<Panel> createShared(std::shared_ptr<Panel>& slot) {
    if (slot) return slot;
    if (!GameScreen::scrBase) throw std::logic_error("the overlay layer does not exist yet");
    auto panel = std::make_shared<Panel>();
    // The panel joins the overlay before it is initialized, and the slot is filled last, so code
    // running inside initialize still sees the slot empty.
    GameScreen::scrBase->addChild(panel);
    panel->initialize();
    slot = panel;
    return slot;
}

template <class Panel>
void deleteShared(std::shared_ptr<Panel>& slot) {
    if (!slot) return;
    // finalize runs while the panel is still on the overlay, and the slot is the last reference
    // given up here.
    slot->finalize();
    slot->removeFromParent();
    slot.reset();
}

}

std::shared_ptr<MessageBox> GameScreen::createMesBox() { return createShared(mesBox); }
void GameScreen::deleteMesBox() { deleteShared(mesBox); }
std::shared_ptr<Baloon> GameScreen::createBaloon() { return createShared(baloon); }
void GameScreen::deleteBaloon() { deleteShared(baloon); }

void GameScreen::scrSizeChanged() {
    if (mesBox) mesBox->resetPosition();
    CaptionService::place();
}

void GameScreen::reset() {
    // The panels go first, while the overlay they sit on is still held by scrBase.
    deleteMesBox();
    deleteBaloon();
    CaptionService::reset();
    // Called without arguments, this restores every format field from the default arguments.
    captionFormat();
    screenRect = {};
    // The levels are written straight to the fields, so no volume is sent to the music during
    // teardown.
    _volume = 0.1;
    saveVolume = 0.1;
    _directBGMVolume = -1;
    _BGMVolume = 1;
    _BGMFadeVolume = 1;
    captionEmbedFonts = false;
    fontFace = "_ゴシック";
    _nativeStage = nullptr;
    lang = "";
    scrWidth = scrHeight = 0;
    scrBase.reset();
    roomViewer.reset();
    soundBGM.reset();
    curBGM = 0;
    curTime = 0;
    paiDark = true;
    effectLow = false;
    nickname.clear();
    mobileid.clear();
    bestScore = 0;
    zoomEnabled = true;
    _roomPosFixed = false;
    isPortrait = true;
    // These three pointers are borrowed, so they are only nulled and nothing is destroyed through
    // them.
    commands = nullptr;
    spriteBase = nullptr;
    gpu = nullptr;
    gpuBase.reset();
    textureRegions.reset();
    BGM_ON = true;
    SE_ON = true;
}
