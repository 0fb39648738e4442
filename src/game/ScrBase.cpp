/*
 * Runs the overlay layer: a black fade with an optional spotlight at the pointer, the pause
 * overlay, and the system bar with its buttons and volume slider. Setters for the fade end in
 * redrawFade, which picks no fade, a plain one or a spotlight. Controls on the stay-top list must
 * stand above the fade, so fade parts are put below the lowest of them. Bar clicks change
 * GameScreen's settings, mark the button and then send an event through _dispatcher. Pausing goes
 * through setPaused, which keeps the mark, the overlay, the listeners and the global tween pause
 * in step.
 */
#include "game/ScrBase.h"

#include <algorithm>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneEvent.h"
#include "game/QuorvaneSlider.h"
#include "general/toolTips.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"

namespace {

// The spotlight's effective diameter: brought down to a multiple of 4.
int effectiveSize(int32_t lightSize, double zoom) {
    // A light of 103 at zoom 1 gives 100, and at zoom 0.5 gives 51 and then 48. Below 4 the result
    // is 0, which redrawFade treats as a plain fade.
    const int size = static_cast<int>(lightSize * zoom);
    return size - size % 4;
}

// A black square whose alpha rises from 0 at the centre to opaque at the rim and beyond: a
// white square with a black-to-white radial disc, whose blue channel becomes the alpha.
rt::draw::BitmapData drawLight(int size) {
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, size, size);
    g.endFill();
    rt::draw::Graphics::Gradient gradient;
    gradient.type = rt::draw::Graphics::GradientType::Radial;
    gradient.colors = {0x000000, 0xFFFFFF};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix = rt::draw::Matrix::createGradientBox(size, size);
    g.beginGradientFill(gradient);
    g.drawCircle(size / 2.0, size / 2.0, size / 2.0);
    g.endFill();
    // Starts opaque white, so the corners the disc doesn't reach read 255 in blue and become fully
    // opaque black in the result; the centre reads 0 and becomes clear.
    rt::draw::BitmapData disc(size, size, false, 0xFFFFFFFF);
    disc.draw(shape);
    rt::draw::BitmapData light(size, size, true, 0xFF000000);
    light.copyChannel(disc, disc.rect(), 0, 0, rt::draw::BitmapData::CHANNEL_BLUE, rt::draw::BitmapData::CHANNEL_ALPHA);
    return light;
}

void release(std::shared_ptr<rt::gpu::DisplayObject>& object) {
    if (!object) return;
    object->removeFromParent();
    object->dispose();
    object.reset();
}

template <typename T>
void release(std::shared_ptr<T>& object) {
    // Passing a DisplayObject pointer selects the plain overload above, not this template again.
    // The caller's pointer is cleared first, so it no longer points at the object while that is
    // being disposed.
    std::shared_ptr<rt::gpu::DisplayObject> base = object;
    object.reset();
    release(base);
}

}

ScrBase::ScrBase() {
    setTouchable(true);
    showTextWhenPaused = false;
}

// The global tween pause belongs to the pause state: a layer going away must not leave it on.
ScrBase::~ScrBase() {
    if (_paused) rt::tween::Juggler::setPaused(false);
}

void ScrBase::setBlackLevel(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value == _blackLevel) return;
    _blackLevel = value;
    redrawFade();
}

void ScrBase::setLightSize(int32_t value) {
    if (value == _lightSize) return;
    const int before = effectiveSize(_lightSize, _zoom);
    _lightSize = value;
    // Sizes 100 and 103 both draw as 100, so the picture is kept. Otherwise it has to be released
    // here, because drawSpotlight makes a new one only when there is none.
    if (effectiveSize(_lightSize, _zoom) == before) return;
    release(bitmapLight);
    redrawFade();
}

double ScrBase::zoom() const { return GameScreen::zoomEnabled ? _zoom : 1; }

void ScrBase::setZoom(double value) {
    _zoom = value;
    markZoom();
}

void ScrBase::resize(int32_t cx, int32_t cy) {
    _width = cx;
    _height = cy;
    releaseSpotlight();
    // The quad stays and takes the new size when the fade is drawn again.
    if (sprite) {
        // The quad leaves its parent before the parent is disposed, so drawPlainFade can resize it
        // and put it into a new sprite.
        if (_quad) _quad->removeFromParent();
        release(sprite);
    }
    redrawFade();
    if (spriteMouse) spriteMouse->setLocalSize(_width, _height);
    if (systemBar) systemBar->setLocalSize(std::max(1, _width), SYSTEMBAR_HEIGHT);
    if (bgColorShape) {
        bgColorShape->setX(0);
        bgColorShape->setY(0);
        bgColorShape->setLocalSize(_width, _height);
        bgColorShape->setColor(static_cast<uint32_t>(_bgColor));
    }
    fitPauseOverlay();
}

// Puts p directly below the child that stands at index reference.
void ScrBase::putBelow(const std::shared_ptr<rt::gpu::DisplayObject>& p, int reference) {
    const int current = getChildIndex(p);
    if (current < 0) return;
    // Taking p out moves the children after it down by one. With p at 0 and the reference at 3, p
    // must go to 2 to end up directly below it; with p at 4 it goes to 3 itself.
    if (current < reference) --reference;
    if (reference != current) setChildIndex(p, reference);
}

void ScrBase::placeBelowStayTop(const std::shared_ptr<rt::gpu::DisplayObject>& p) {
    const int top = getTopChildIndex();
    if (top >= 0) putBelow(p, top);
}

void ScrBase::addStayTopControl(const std::shared_ptr<rt::gpu::DisplayObject>& p) {
    const bool known = std::any_of(stayTopControls.begin(), stayTopControls.end(),
                                   [&](const auto& control) { return control.lock() == p; });
    if (known) return;
    // Just the list entry is made here; adding the control as a child is the caller's part. The
    // fade parts are then moved, as the new control may stand lower than those known so far.
    stayTopControls.push_back(p);
    if (sprite) placeBelowStayTop(sprite);
    if (bitmapLight) placeBelowStayTop(bitmapLight);
    if (shapeBound) placeBelowStayTop(shapeBound);
}

void ScrBase::deleteStayTopControl(const std::shared_ptr<rt::gpu::DisplayObject>& p) {
    std::erase_if(stayTopControls, [&](const auto& control) { return control.lock() == p; });
}

int ScrBase::getTopChildIndex() const {
    if (stayTopControls.empty()) return -1;
    int lowest = numChildren();
    for (const auto& control : stayTopControls) {
        auto object = control.lock();
        // Controls at 5, 7 and 6 give 5. One that no longer exists counts as -1 and makes the
        // whole result -1, and then placeBelowStayTop moves nothing. So a control has to leave the
        // list before it is released.
        lowest = std::min(lowest, object ? getChildIndex(object.get()) : -1);
    }
    return lowest;
}

// The one place that chooses the form of the fade. Each branch releases the parts of the other
// forms, so a plain fade and a spotlight never stand together. It also runs on each pointer report
// while the light follows the pointer.
void ScrBase::redrawFade() {
    const int size = effectiveSize(_lightSize, _zoom);
    if (_blackLevel <= 0) {
        releasePlainFade();
        releaseSpotlight();
    } else if (size <= 0) {
        drawPlainFade();
    } else {
        drawSpotlight(size);
    }
    followPointer(_lightSize > 0 && _blackLevel > 0);
}

void ScrBase::drawPlainFade() {
    releaseSpotlight();
    if (!_quad) {
        _quad = std::make_shared<rt::gpu::Quad>(std::max(4, _width), std::max(4, _height), 0x000000);
        _quad->setTouchable(false);
    } else {
        _quad->setLocalSize(_width, _height);
    }
    if (!sprite) {
        sprite = std::make_shared<rt::gpu::Sprite>();
        // The quad may be a new one or the one kept through a resize; either way the new sprite
        // takes it.
        sprite->addChild(_quad);
        sprite->setTouchable(false);
        addChild(sprite);
        placeBelowStayTop(sprite);
    }
    sprite->setAlpha(_blackLevel);
}

void ScrBase::drawSpotlight(int size) {
    releasePlainFade();
    if (!bitmapLight) {
        bitmapLight = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(drawLight(size)));
        addChild(bitmapLight);
        placeBelowStayTop(bitmapLight);
    }
    // The pointer is kept in native pixels, as the touch handler stores it, so it goes to stage
    // and then to layer coordinates before the light is centred on it.
    const rt::gpu::Point onStage = GameScreen::gpu ? GameScreen::gpu->nativeToStage(_pointer) : _pointer;
    const rt::gpu::Point local = globalToLocal(onStage);
    bitmapLight->setX(local.x - size / 2.0);
    bitmapLight->setY(local.y - size / 2.0);
    bitmapLight->setAlpha(_blackLevel);
    if (!shapeBound) {
        shapeBound = std::make_shared<rt::gpu::Sprite>();
        addChild(shapeBound);
        placeBelowStayTop(shapeBound);
    }
    // After the image has been placed, since the bands are measured from its position.
    makeBands();
    shapeBound->setAlpha(_blackLevel);
}

// The black bands around the spotlight image, so the fade covers the whole layer.
void ScrBase::makeBands() {
    for (auto& band : _quads) release(band);
    _quads.clear();
    const double left = bitmapLight->x(), top = bitmapLight->y();
    const double size = bitmapLight->texture()->width();
    const double right = left + size, bottom = top + size;
    // A 100 px light centred at 160, 240 on a 320 x 480 layer lies at 110, 190. The bands are then
    // 320 x 190 above, 320 x 190 from y 290, 110 x 100 on the left and 110 x 100 from x 210. They
    // don't overlap, which would matter if the joint alpha were applied band by band.
    const rt::gpu::Rectangle bands[] = {
        {0, 0, double(_width), top},
        {0, bottom, double(_width), _height - bottom},
        {0, top, left, size},
        {right, top, _width - right, size},
    };
    for (const auto& r : bands) {
        // A light reaching past an edge gives a band of zero or negative size there, which is left
        // out.
        if (r.width <= 0 || r.height <= 0) continue;
        auto band = std::make_shared<rt::gpu::Quad>(r.width, r.height, 0x000000);
        band->setX(r.x);
        band->setY(r.y);
        shapeBound->addChild(band);
        _quads.push_back(band);
    }
}

void ScrBase::releasePlainFade() {
    release(sprite);
    _quad.reset();
}

void ScrBase::releaseSpotlight() {
    release(bitmapLight);
    _quads.clear();
    release(shapeBound);
}

void ScrBase::followPointer(bool on) {
    // redrawFade calls this each time, also from inside the touch handler set below, so an
    // unchanged state must return before the subscription is touched.
    if (on == eventEntried) return;
    eventEntried = on;
    if (!on) {
        _pointerMoves.cancel();
        return;
    }
    if (auto* stage = GameScreen::nativeStage()) {
        _pointerMoves = stage->onTouch([this](const rt::app::TouchPoint& point) {
            _pointer = {point.x, point.y};
            redrawFade();
        });
    }
}

void ScrBase::setMouseEnabled(bool value) {
    _mouseEnabled = value;
    if (value && !spriteMouse) {
        spriteMouse = std::make_shared<rt::gpu::Quad>(_width, _height);
        // Invisible, yet as large as the layer, so it can receive touches where nothing else is
        // drawn.
        spriteMouse->setAlpha(0);
        addChild(spriteMouse);
        // Below the buttons, so that the bar stays usable.
        if (!systemButtons.empty()) putBelow(spriteMouse, getChildIndex(systemButtons.front()));
    } else if (!value && spriteMouse) {
        release(spriteMouse);
    }
}

rt::gpu::EventDispatcher::ListenerPtr ScrBase::addEventListener(const std::string& type,
                                                                rt::gpu::EventDispatcher::ListenerPtr listener) {
    // While spriteMouse exists, listeners go to it, otherwise to _dispatcher. The layer's own
    // events, such as PAUSED, are sent through _dispatcher, so a listener for those belongs there.
    if (spriteMouse) return spriteMouse->addEventListener(type, std::move(listener));
    return _dispatcher.addEventListener(type, std::move(listener));
}

rt::gpu::EventDispatcher::ListenerPtr ScrBase::addEventListener(const std::string& type, rt::gpu::EventDispatcher::Listener fn) {
    return addEventListener(type, rt::gpu::EventDispatcher::makeListener(std::move(fn)));
}

void ScrBase::removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener) {
    // Looks in the place the current mouse state points to, so a listener has to be removed in the
    // same state in which it was added.
    if (spriteMouse) spriteMouse->removeEventListener(type, listener);
    else _dispatcher.removeEventListener(type, listener);
}

void ScrBase::dispatch(const std::string& type) {
    QuorvaneEvent event(this, type);
    _dispatcher.dispatchEvent(event);
}

void ScrBase::setBgColor(int32_t value) {
    _bgColor = value;
    release(bgColorShape);
    // A negative value means no background: the old shape is gone by now and no new one follows.
    if (value < 0) return;
    bgColorShape = std::make_shared<rt::gpu::Quad>(_width, _height, static_cast<uint32_t>(value));
    addChild(bgColorShape);
    if (sprite && getChildIndex(sprite) < getChildIndex(bgColorShape)) setChildIndex(sprite, numChildren() - 1);
}

std::string ScrBase::systemInfo() const { return systemInfoText ? systemInfoText->text() : ""; }

void ScrBase::setSystemInfo(const std::string& text) {
    if (text.empty()) {
        if (!systemInfoText) return;
        // Off the list first: release clears the pointer, and the entry could then no longer be
        // found by it.
        deleteStayTopControl(systemInfoText);
        release(systemInfoText);
        return;
    }
    if (!systemInfoText) {
        systemInfoText = std::make_shared<rt::gpu::TextField>(GameScreen::scrWidth, 20, "", GameScreen::fontFace, 12, 0x000000);
        systemInfoText->setHAlign(rt::gpu::TextField::HAlign::Left);
        systemInfoText->setTouchable(false);
        systemInfoText->setAlpha(0.5);
        addChild(systemInfoText);
        // Added straight to the list: the object is new, so it can't be there yet, and as the last
        // child it already stands above the fade.
        stayTopControls.push_back(systemInfoText);
    } else if (getChildIndex(systemInfoText) != numChildren() - 1) {
        setChildIndex(systemInfoText, numChildren() - 1);
    }
    systemInfoText->setText(text);
}

void ScrBase::setPaused(bool value) {
    if (value == _paused) return;
    // Set before anything else, so a listener that asks for the same state again returns at once.
    // PAUSED is sent for both directions, and the tween pause changes last, after the listeners
    // have run.
    _paused = value;
    setMark(SYSBTN_PAUSE, value);
    if (value && !_pauseBlack) makePauseOverlay();
    if (!value && _pauseBlack) releasePauseOverlay();
    dispatch(QuorvaneEvent::PAUSED);
    rt::tween::Juggler::setPaused(value);
}

void ScrBase::makePauseOverlay() {
    _pauseBlack = std::make_shared<rt::gpu::Sprite>();
    addChild(_pauseBlack);
    _pauseBlackQuad = std::make_shared<rt::gpu::Quad>(GameScreen::scrWidth, GameScreen::scrHeight - systemBarHeight(),
                                                      static_cast<uint32_t>(colorWhenPaused));
    // The alpha is the quad's, not the parent's, so the text and buttons on top keep their full
    // strength.
    _pauseBlackQuad->setAlpha(alphaWhenPaused);
    _pauseBlack->addChild(_pauseBlackQuad);
    // Starts under the system bar, which leaves the pause button within reach: on a 480 px screen
    // with a 20 px bar the overlay is 460 high from y 20.
    _pauseBlack->setY(systemBarHeight());
    if (showButtonsWhenPaused) makePauseButtons();
    setResumeByBackKey(true);
    if (showTextWhenPaused && !PAUSE_CAPTION.empty()) {
        _pauseBlackText = std::make_shared<rt::gpu::TextField>(1, 1, "GAME PAUSED", GameScreen::fontFace, 40, 0xFFFFFF);
        // The 1 x 1 box grows to the text's size, which fitPauseOverlay then uses to centre it.
        _pauseBlackText->setAutoSize(rt::gpu::TextField::AutoSize::BothDirections);
        _pauseBlackText->setTouchable(false);
        _pauseBlack->addChild(_pauseBlackText);
    }
    fitPauseOverlay();
    addStayTopControl(_pauseBlack);
}

// The buttons are centred again too, so a turn of the phone while paused leaves them reachable.
void ScrBase::fitPauseOverlay() {
    if (!_pauseBlack) return;
    _pauseBlackQuad->setLocalSize(GameScreen::scrWidth, GameScreen::scrHeight - systemBarHeight());
    // The buttons are centred across only; their heights stay as makePauseButtons gave them.
    for (auto* button : {&_btnResume, &_btnMenu}) {
        if (*button) (*button)->setX((_pauseBlackQuad->localWidth() - (*button)->width()) / 2);
    }
    if (_pauseBlackText) {
        _pauseBlackText->setX((_pauseBlackQuad->localWidth() - _pauseBlackText->boxWidth()) / 2);
        _pauseBlackText->setY((_pauseBlackQuad->localHeight() - _pauseBlackText->boxHeight()) / 2);
    }
}

// The command list centres them in the overlay and, as the layer is already paused, shows them
// without a fade. Without the atlas's pictures of their styles they would be blank grey buttons,
// so they then say what they do.
void ScrBase::makePauseButtons() {
    CommandList* list = GameScreen::commands;
    // Without the list the overlay still works: the back key and the pause button both end the
    // pause.
    if (!list) {
        rt::app::trace("pause overlay without buttons: no command list");
        return;
    }
    const bool english = GameScreen::lang == "en";
    const auto make = [&](int style, double y, const char* ja, const char* en, void (ScrBase::*action)()) {
        auto button = list->createImageButton(style, y, [this, action](rt::gpu::Event&) { (this->*action)(); }, _pauseBlack);
        if (!QuorvaneButton::atlasHolds(style)) {
            button->setText(english ? en : ja);
            // Centred once more, because the caption may have changed the width the list used.
            button->setX((_pauseBlack->width() - button->width()) / 2);
        }
        return button;
    };
    _btnResume = make(QuorvaneButtonDisplayState::QUOBTN_STYLE_RESUME, 180, "再開", "Resume", &ScrBase::resume);
    _btnMenu = make(QuorvaneButtonDisplayState::QUOBTN_STYLE_MENU, 280, "メニュー", "Menu", &ScrBase::backToMenu);
}

void ScrBase::releasePauseButton(std::shared_ptr<QuorvaneButton>& button) {
    if (!button) return;
    button->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
    button->finalize();
    button.reset();
}

void ScrBase::releasePauseOverlay() {
    // A click on one of these buttons leads here through setPaused while its handler is still
    // running, so that handler must not use the button afterwards. The overlay leaves the stay-top
    // list before release clears its pointer.
    releasePauseButton(_btnResume);
    releasePauseButton(_btnMenu);
    setResumeByBackKey(false);
    release(_pauseBlackQuad);
    release(_pauseBlackText);
    deleteStayTopControl(_pauseBlack);
    release(_pauseBlack);
}

void ScrBase::resume() {
    // Sent while the layer is still paused, so listeners for RESUME run before the overlay goes
    // and before PAUSED is sent.
    dispatch(QuorvaneEvent::RESUME);
    setPaused(false);
}

void ScrBase::backToMenu() {
    // The pause ends first, so that the global tween pause is off when the game is terminated. No
    // RESUME is sent on this way out.
    setPaused(false);
    if (GameScreen::commands) GameScreen::commands->terminateGame();
}

void ScrBase::hideSysBtn(int n) {
    if (systemButtons.empty()) return;
    double extra = 0;
    switch (n) {
    case SYSBTN_FULLSCR:
    case SYSBTN_PAIDARK:
    case SYSBTN_EFFECTLOW:
    // These four are followed by a 10 px gap row, which goes with them: a button painted 60 px
    // wide moves the rest by 70. The other two zoom buttons have a button directly after them, and
    // any button not named here can't be hidden.
    case SYSBTN_ZOOM2: extra = 10; break;
    case SYSBTN_ZOOM1_2:
    case SYSBTN_ZOOM1: break;
    default: return;
    }
    if (static_cast<size_t>(n) >= systemButtons.size()) return;
    const auto& hidden = systemButtons[static_cast<size_t>(n)];
    hidden->setVisible(false);
    const double shift = hidden->paintWidth() + extra;
    for (size_t i = static_cast<size_t>(n) + 1; i < systemButtons.size(); ++i)
        systemButtons[i]->setX(systemButtons[i]->x() - shift);
    placeVolumeSlider();
}

void ScrBase::setResumeByBackKey(bool value) {
    if (value == _resumeByBackKey) return;
    _resumeByBackKey = value;
    if (!value) {
        _backKey.cancel();
        return;
    }
    if (auto* stage = GameScreen::nativeStage())
        _backKey = stage->onKeyDown([this](rt::app::KeyEvent& event) { onKeyDown(event); });
}

void ScrBase::onKeyDown(rt::app::KeyEvent& event) {
    if (event.keyCode() != rt::app::KeyEvent::KEY_BACK) return;
    // Ending the pause cancels the subscription this handler runs in. The event is then stopped,
    // so the same key press doesn't also act elsewhere.
    resume();
    event.preventDefault();
    event.stopImmediatePropagation();
}

// --- the system bar ---

const std::array<ScrBase::SystemButtonRow, 15> ScrBase::SYSTEM_BUTTONS{{
    {"全画面", "全画面", "Full Screen", "Full Screen", 0, 60, 66, &ScrBase::fullScreenClicked},
    {"", "", "", "", 0, 10, 0, nullptr},
    {"1/2", "表示倍率1/2", "0.5 X", "Zoom 0.5 X", 0, 40, 0, &ScrBase::zoomClicked},
    {"x1", "表示倍率x1", "1 X", "Zoom 1 X", 0, 40, 0, &ScrBase::zoomClicked},
    {"x2", "表示倍率x2", "2 X", "Zoom 2 X", 0, 40, 0, &ScrBase::zoomClicked},
    {"", "", "", "", 0, 10, 0, nullptr},
    {"牌の明暗", "下の段の牌を暗くする", "Contrast", "Make tiles light and dark", 0, 60, 0, &ScrBase::contrastClicked},
    {"", "", "", "", 0, 10, 0, nullptr},
    {"画面効果低", "画面効果を最小限にして処理を軽くする", "Low Spec", "Lower the graphics for low spec PC", 0, 70, 0,
     &ScrBase::effectLowClicked},
    {"", "", "", "", 0, 10, 0, nullptr},
    {"", "ミュート(消音)", "Mute", "Mute sound", QuorvaneButtonDisplayState::QUOBTN_STYLE_MUTE, 22, 0,
     &ScrBase::muteClicked},
    {"", "", "", "", 0, VOLUME_SLIDER_WIDTH + 4, 0, nullptr},
    {"", "BGMオン・オフ", "", "BGM ON/OFF", QuorvaneButtonDisplayState::QUOBTN_STYLE_BGM, 22, 0, &ScrBase::musicClicked},
    {"", "", "", "", 0, 10, 0, nullptr},
    {"一時停止", "一時停止", "Pause", "Pause game", 0, 60, 0, &ScrBase::pauseClicked},
}};

namespace {

// English falls back to the Japanese text when its own entry is empty.
const char* entry(const char* ja, const char* en) { return GameScreen::lang == "en" && *en ? en : ja; }

}

// Every button takes its caption, the 22-px icon buttons too: the caption shrinks to fit.
void ScrBase::labelSystemButton(QuorvaneButton& button, const SystemButtonRow& row) const {
    const bool english = GameScreen::lang == "en";
    // A widthEn of 0 means the same width in both languages; Full Screen alone differs, with 66
    // against 60.
    button.resize(english && row.widthEn > 0 ? row.widthEn : row.width, SYSTEM_BUTTON_HEIGHT);
    button.setText(entry(row.text, row.textEn));
    button.setHint(entry(row.hint, row.hintEn));
}

void ScrBase::createSystemBar() {
    if (systemBar) return;
    systemBar = std::make_shared<rt::gpu::Quad>(std::max(1, _width), SYSTEMBAR_HEIGHT, SYSTEMBAR_COLOR);
    addChild(systemBar);
    stayTopControls.push_back(systemBar);
    double x = 0;
    for (size_t row = 0; row < SYSTEM_BUTTONS.size(); ++row) {
        const auto& r = SYSTEM_BUTTONS[row];
        // A row without a handler is a gap: it moves x on and gets no button.
        if (!r.handler) {
            x += r.width;
            continue;
        }
        auto button = QuorvaneButton::create(r.style);
        button->setX(x);
        button->setY(0);
        labelSystemButton(*button, r);
        if (std::string(r.text) == "全画面") button->setFullScreenButton(true);
        // The handler gets the button's place among the buttons, not its table row, since gaps
        // don't count: x1 is row 3 but button 2. The SYSBTN_ constants index systemButtons the
        // same way.
        const int n = static_cast<int>(systemButtons.size());
        button->addEventListener(QuorvaneButton::NATIVE_CLICK, [this, handler = r.handler, n](rt::gpu::Event&) {
            (this->*handler)(n);
        });
        addChild(button);
        stayTopControls.push_back(button);
        systemButtons.push_back(button);
        systemButtonIndexes.push_back(static_cast<int>(row));
        x += button->paintWidth();
    }
    // A mark on these two means silent, so volume 0 checks them.
    setMark(SYSBTN_MUTE, GameScreen::volume() == 0);
    setMark(SYSBTN_BGM, GameScreen::BGMVolume() == 0);
    setMark(SYSBTN_PAIDARK, GameScreen::paiDark);
    setMark(SYSBTN_EFFECTLOW, GameScreen::effectLow);

    volSlider = std::make_shared<QuorvaneSlider>();
    volSlider->resize(VOLUME_SLIDER_WIDTH, SYSTEM_BUTTON_HEIGHT);
    volSlider->setValue(GameScreen::volume());
    volSlider->addEventListener(QuorvaneEvent::SLIDER,
                                [this](rt::gpu::Event& e) { onVolumeSlider(static_cast<QuorvaneEvent&>(e).nValue); });
    // Needs the mute button's place, so it comes after the loop.
    placeVolumeSlider();
    addChild(volSlider);
    stayTopControls.push_back(volSlider);
    setZoom(1);
}

// Hidden buttons give up their row and the gap after it; every other row keeps its Japanese
// width, so in English the buttons after Full Screen stand as if it were 60 px wide.
void ScrBase::resetSystemBar() {
    if (!systemBar) return;
    double x = 0;
    size_t button = 0;
    bool skipGap = false;
    for (size_t row = 0; row < SYSTEM_BUTTONS.size(); ++row) {
        const auto& r = SYSTEM_BUTTONS[row];
        if (!r.handler) {
            if (!skipGap) x += r.width;
            skipGap = false;
            continue;
        }
        skipGap = false;
        const auto& b = systemButtons[button++];
        if (!b->visible()) {
            // The gap after a hidden button is known by its empty caption. Hiding the 60 px
            // contrast button closes 70 px, while after a hidden 1/2 button the captioned x1
            // follows and no gap is dropped.
            skipGap = row + 1 < SYSTEM_BUTTONS.size() && *SYSTEM_BUTTONS[row + 1].text == '\0' &&
                      row + 1 != SYSTEM_BUTTONS.size() - 1;
            continue;
        }
        if (*r.text != '\0') {
            b->setX(x);
            labelSystemButton(*b, r);
        }
        x += r.width;
    }
    placeVolumeSlider();
}

void ScrBase::placeVolumeSlider() {
    if (!volSlider || systemButtons.size() <= SYSBTN_MUTE) return;
    const auto& mute = systemButtons[SYSBTN_MUTE];
    // The slider's gap row is 4 px wider than the slider, which leaves 2 px on this side.
    volSlider->setX(mute->x() + mute->paintWidth() + 2);
    volSlider->setY(0);
}

void ScrBase::setMark(int n, bool on) {
    // The range test lets callers such as setPaused run before the bar exists; the mark is then
    // skipped.
    if (n >= 0 && static_cast<size_t>(n) < systemButtons.size()) systemButtons[static_cast<size_t>(n)]->setChecked(on);
}

void ScrBase::markZoom() {
    if (!systemBar) return;
    // The three tests exclude each other, so 0.75 marks 1/2 and 1.5 marks x2.
    setMark(SYSBTN_ZOOM1_2, _zoom < 1);
    setMark(SYSBTN_ZOOM1, _zoom == 1);
    setMark(SYSBTN_ZOOM2, _zoom > 1);
}

void ScrBase::updateSystemControls() {
    if (!systemBar) return;
    setMark(SYSBTN_MUTE, GameScreen::volume() == 0);
    volSlider->setValue(GameScreen::volume());
    setMark(SYSBTN_BGM, GameScreen::BGMVolume() == 0);
    markZoom();
}

void ScrBase::onVolumeSlider(double v) {
    // Volume, mark and cookie come before the events, so a listener finds the new state.
    GameScreen::setVolume(v);
    GameScreen::saveVolume = v;
    setMark(SYSBTN_MUTE, v == 0);
    saveCookie();
    dispatch(QuorvaneEvent::BGMVOLCHANGED);
    dispatch(QuorvaneEvent::SEVOLCHANGED);
}

// The button switches the display itself (and marks itself); the bar only notes the click.
void ScrBase::fullScreenClicked(int) { rt::app::trace("fullscreen"); }

void ScrBase::zoomClicked(int n) {
    const double factor = n == SYSBTN_ZOOM1_2 ? 0.5 : n == SYSBTN_ZOOM1 ? 1 : 2;
    // A click on the current zoom sends no event and saves nothing. Otherwise the event carries
    // the new factor in nValue.
    if (factor == _zoom) return;
    setZoom(factor);
    QuorvaneEvent event(this, QuorvaneEvent::SCRSIZE);
    event.nValue = factor;
    _dispatcher.dispatchEvent(event);
    saveCookie();
}

void ScrBase::contrastClicked(int n) {
    GameScreen::paiDark = !GameScreen::paiDark;
    setMark(n, GameScreen::paiDark);
    saveCookie();
    dispatch(QuorvaneEvent::PAIDARK);
}

void ScrBase::effectLowClicked(int n) {
    GameScreen::effectLow = !GameScreen::effectLow;
    setMark(n, GameScreen::effectLow);
    saveCookie();
    dispatch(QuorvaneEvent::EFFECTLOW);
}

void ScrBase::muteClicked(int n) {
    if (GameScreen::volume() != 0) {
        // Remembered for the next click: 0.7 goes to 0 and then back to 0.7. The slider is moved
        // too, as it shows the same volume.
        GameScreen::saveVolume = GameScreen::volume();
        GameScreen::setVolume(0);
    } else {
        GameScreen::setVolume(GameScreen::saveVolume);
    }
    volSlider->setValue(GameScreen::volume());
    setMark(n, GameScreen::volume() == 0);
    saveCookie();
    dispatch(QuorvaneEvent::BGMVOLCHANGED);
    dispatch(QuorvaneEvent::SEVOLCHANGED);
}

void ScrBase::musicClicked(int n) {
    // On or off only: music at 0.4 goes to 0, and the next click brings 1 rather than 0.4.
    GameScreen::setBGMVolume(GameScreen::BGMVolume() != 0 ? 0 : 1);
    setMark(n, GameScreen::BGMVolume() == 0);
    saveCookie();
    dispatch(QuorvaneEvent::BGMVOLCHANGED);
}

// A second click ends the pause through setPaused alone, so it sends PAUSED but no RESUME.
void ScrBase::pauseClicked(int) { setPaused(!_paused); }
