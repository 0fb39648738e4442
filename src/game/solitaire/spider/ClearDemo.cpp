/*
 * Plays a timed sequence over a finished game, driven by frame events. start() builds the logo and
 * the star emitter, then hooks the listeners; from then on each frame measures the time passed and
 * hands it to update(), a small state machine in _step. The emitter is placed from the logo's
 * position and the uncovered width, so whatever changes either of these is followed by
 * placeEmitter(). Both fades share the one counter _fadeLeft. dispose() undoes what start() set
 * up.
 */
#include "game/solitaire/spider/ClearDemo.h"

#include <algorithm>
#include <cmath>

#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/ui/GpuToolbar.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/ParticleConfig.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextureAtlas.h"

// Golden stars thrown out from the emitter, shrinking and fading within about a second; few
// enough, and blended normally, that the uncovered letters stay readable beside them.
const std::string ClearDemo::ParticleStarData = R"(<?xml version="1.0"?>
<particleEmitterConfig>
    <texture name="star.png"/>
    <sourcePosition x="0" y="0"/>
    <sourcePositionVariance x="10" y="10"/>
    <speed value="160"/>
    <speedVariance value="40"/>
    <particleLifeSpan value="0.7"/>
    <particleLifespanVariance value="0.3"/>
    <angle value="270"/>
    <angleVariance value="180"/>
    <gravity x="0" y="120"/>
    <radialAcceleration value="0"/>
    <tangentialAcceleration value="0"/>
    <startColor red="1.0" green="0.95" blue="0.6" alpha="1.0"/>
    <startColorVariance red="0.0" green="0.05" blue="0.3" alpha="0.0"/>
    <finishColor red="1.0" green="0.7" blue="0.2" alpha="0.0"/>
    <finishColorVariance red="0.0" green="0.0" blue="0.0" alpha="0.0"/>
    <maxParticles value="36"/>
    <startParticleSize value="100"/>
    <startParticleSizeVariance value="25"/>
    <finishParticleSize value="8"/>
    <FinishParticleSizeVariance value="4"/>
    <duration value="-1"/>
    <emitterType value="0"/>
    <rotatePerSecond value="0"/>
    <rotatePerSecondVariance value="0"/>
    <blendFuncSource value="770"/>
    <blendFuncDestination value="771"/>
    <rotationStart value="0"/>
    <rotationStartVariance value="180"/>
    <rotationEnd value="360"/>
    <rotationEndVariance value="90"/>
</particleEmitterConfig>
)";

ClearDemo::Owner ClearDemo::ownerOf(ComSpiderSolitaire& game) {
    Owner owner;
    owner.textureAtlas = ComMobileSolitaire::textureAtlas();
    owner.uiScale = game.uiScale();
    const int layout = game.layoutType();
    owner.largeLayout = layout == ComMobileSolitaire::LAYOUTTYPE_LARGE_PORTRAIT ||
                        layout == ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE;
    owner.toolbarBeside = layout == ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE;
    owner.stockLeft = SettingManager::statusLayout == SettingManager::LAYOUTTYPE_LEFT;
    // Without a toolbar the width is 0, so logoX() centres the logo in the full screen width.
    owner.toolbarWidth = game.toolbar() ? game.toolbar()->width() : 0;
    owner.screenWidth = ComMobileSolitaire::SCRSIZE_CX;
    owner.screenHeight = ComMobileSolitaire::SCRSIZE_CY;
    auto* g = &game;
    owner.playPdParticle = [g](const std::shared_ptr<rt::gpu::ParticleSystem>& system) { g->playPdParticle(system); };
    owner.removePdParticle = [g](const std::shared_ptr<rt::gpu::ParticleSystem>& system) { g->removePdParticle(system); };
    owner.playClearSound = [g] { g->playSound(ComSpiderSolitaire::SOUND_GAMECLEAR); };
    return owner;
}

ClearDemo::ClearDemo(Owner owner) : _owner(std::move(owner)) {}

// The stage outlives the animation, so its resize listener must not outlive it even when the
// owner drops the animation without disposing it.
ClearDemo::~ClearDemo() { removeListeners(); }

// Each pointer is cleared after its removal, so the destructor may call this again after dispose()
// and find nothing left to do.
void ClearDemo::removeListeners() {
    if (_frameListener) removeEventListener(rt::gpu::Event::ENTER_FRAME, _frameListener);
    _frameListener.reset();
    if (_resizeListener && GameScreen::gpu)
        GameScreen::gpu->stage()->removeEventListener(rt::gpu::Event::RESIZE, _resizeListener);
    _resizeListener.reset();
}

// Without a running application the time stays at 0, so every elapsed time is 0 and the animation
// stands still.
int64_t ClearDemo::now() {
    auto* app = rt::app::Application::current();
    return app ? app->clock().nowMs() : 0;
}

// Centred in the width the toolbar leaves free when it stands beside the cards.
double ClearDemo::logoX(double screenWidth) const {
    // Screen 1000, toolbar 200 and logo 400 give (1000 - 200 - 400) / 2 = 200. With the stock on
    // the left that is the answer; otherwise the toolbar takes the left edge and x becomes 400.
    const double logoWidth = _logoImage->width();
    if (!_owner.toolbarBeside) return std::trunc((screenWidth - logoWidth) / 2);
    const double x = std::trunc((screenWidth - _owner.toolbarWidth - logoWidth) / 2);
    return _owner.stockLeft ? x : _owner.toolbarWidth + x;
}

void ClearDemo::start() {
    // An existing logo marks the animation as started; a second call would add a second logo and
    // second listeners.
    if (_logo) return;
    _logoImage = std::make_shared<rt::gpu::Image>(_owner.textureAtlas->getTexture("congratulations"));
    _logoImage->setScaleX(_owner.uiScale);
    _logoImage->setScaleY(_owner.uiScale);
    _logo = std::make_shared<rt::gpu::Sprite>();
    _logo->addChild(_logoImage);
    _logo->setX(logoX(_owner.screenWidth));
    _logo->setY(std::trunc(_owner.screenHeight / 3));
    // An empty clip rectangle hides the whole logo until the first update() widens it.
    _logo->setClipRect(rt::gpu::Rectangle{0, 0, 0, 0});
    addChild(_logo);
    // Pixels per millisecond, taken after the scale is set so that it fits the logo as shown. A
    // logo 400 wide gives 400 / 2000 = 0.2, or 3.2 pixels in a frame of 16 ms.
    _speed = _logoImage->width() / MOVETIME;

    auto config = rt::gpu::ParticleConfig::fromXml(ParticleStarData);
    const double size = _owner.largeLayout ? 2 : 1;
    // These sizes replace the ones in the XML, which hold for the small layout at scale 1. In the
    // large layout at scale 1.5 a start size of 100 becomes 100 * 2 * 1.5 = 300. Speed, gravity
    // and finish size stay as the XML gives them.
    config.sourcePositionVarianceX = float(10 * size * _owner.uiScale);
    config.sourcePositionVarianceY = config.sourcePositionVarianceX;
    config.startParticleSize = float(100 * size * _owner.uiScale);
    config.startParticleSizeVariance = float(25 * size * _owner.uiScale);
    _particle = std::make_shared<rt::gpu::ParticleSystem>(std::move(config), _owner.textureAtlas->getTexture("star"));
    placeEmitter();
    if (_owner.playPdParticle) _owner.playPdParticle(_particle);

    // Must be set before the first frame arrives: measured from 0, the first elapsed time could
    // uncover the whole logo at once.
    _lastTime = now();
    _frameListener = addEventListener(rt::gpu::Event::ENTER_FRAME, [this](rt::gpu::Event&) { onEnterFrame(); });
    if (_owner.playClearSound) _owner.playClearSound();
    if (GameScreen::gpu)
        _resizeListener = GameScreen::gpu->stage()->addEventListener(rt::gpu::Event::RESIZE,
                                                                     [this](rt::gpu::Event&) { onResize(); });
}

void ClearDemo::placeEmitter() {
    if (!_particle) return;
    _particle->setEmitterX(_logo->x() + _revealed);
    _particle->setEmitterY(_logo->y() + _logoImage->height() / 2);
}

void ClearDemo::onEnterFrame() {
    const int64_t time = now();
    // A clock set back counts as no time, and a long gap as at most a minute, which also keeps the
    // value within an int.
    const int elapsed = int(std::clamp<int64_t>(time - _lastTime, 0, 60000));
    _lastTime = time;
    update(elapsed);
}

// At most one phase changes per call, and time left over from a phase is not carried into the
// next. The phases take at least 2000 + 500 + 1500 + 500 = 4500 ms, plus what the frames round up.
void ClearDemo::update(int elapsed) {
    switch (_step) {
    case STEP_MOVE:
        _revealed = std::min(_logoImage->width(), _revealed + _speed * elapsed);
        _logo->setClipRect(rt::gpu::Rectangle{0, 0, _revealed, _logoImage->height()});
        placeEmitter();
        if (_revealed >= _logoImage->width()) _step = STEP_FADEOUTPARTICLE;
        break;
    case STEP_FADEOUTPARTICLE:
        // _fadeLeft still has its initial FADETIME here, so this first fade needs no refill.
        if (!fade(*_particle, elapsed)) break;
        _pause = WAITTIME;
        _step = STEP_WAIT;
        break;
    case STEP_WAIT:
        _pause -= elapsed;
        if (_pause > 0) break;
        // The star fade has run the counter down to 0; without this refill the logo would vanish
        // in a single frame.
        _fadeLeft = FADETIME;
        _step = STEP_FADEOUTLOGO;
        break;
    case STEP_FADEOUTLOGO:
        // Frames keep coming until the listener is removed, and this keeps onFinished from being
        // called again.
        if (finished) break;
        if (!fade(*_logo, elapsed)) break;
        finished = true;
        if (onFinished) onFinished();
        break;
    }
}

// Counts down in whole milliseconds and derives the alpha from what is left: after 125 of 500 ms
// it is 375 / 500 = 0.75. The counter stops at 0, so the last call sets an alpha of exactly 0.
bool ClearDemo::fade(rt::gpu::DisplayObject& target, int elapsed) {
    _fadeLeft = std::max(0, _fadeLeft - elapsed);
    target.setAlpha(double(_fadeLeft) / FADETIME);
    return _fadeLeft == 0;
}

// Only the horizontal place is worked out again; the scale, the height on screen and the toolbar
// width stay as they were at the start. The emitter moves along with the logo.
void ClearDemo::onResize() {
    if (!GameScreen::gpu || !_logo) return;
    _logo->setX(logoX(GameScreen::gpu->viewPort().width));
    placeEmitter();
}

void ClearDemo::dispose() {
    // The listeners go first, so no frame or resize can reach the logo or the stars once they are
    // released below.
    removeListeners();
    // The owner is given the same object it got in start(), so this has to come before the pointer
    // is dropped.
    if (_particle && _owner.removePdParticle) _owner.removePdParticle(_particle);
    _particle.reset();
    CGUtil::deleteGpuObject(_logoImage, true);
    CGUtil::deleteGpuObject(_logo, true);
    _logoImage.reset();
    _logo.reset();
    onFinished = nullptr;
    removeFromParent();
    Sprite::dispose();
}
