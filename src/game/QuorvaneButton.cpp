/*
 * Wraps an inner button that is thrown away and made again whenever the caption, size or checked
 * look changes, while the wrapper keeps the settings and the click listeners. Each rebuild takes
 * its pictures from the shared atlas or paints them, then hooks the inner button's trigger to the
 * wrapper again. A tap travels from that trigger to the click callback and on to the dispatcher.
 * The full-screen role takes another path: it listens to the native stage and does its own hit
 * test.
 */
#include "game/QuorvaneButton.h"

#include <cmath>

#include "game/GameScreen.h"
#include "game/QuorvaneEvent.h"
#include "game/TextureRegionList.h"
#include "general/CGUtil.h"
#include "rt/app/DisplayState.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TouchEvent.h"

using rt::gpu::Texture;

QuorvaneButton::QuorvaneButton(int astyle) : _style(astyle) {}

std::shared_ptr<QuorvaneButton> QuorvaneButton::create(int astyle) {
    // The constructor is protected, which rules out make_shared. build comes after the shared
    // pointer exists because it adds a child.
    std::shared_ptr<QuorvaneButton> button(new QuorvaneButton(astyle));
    button->build();
    return button;
}

QuorvaneButton::~QuorvaneButton() {
    // Without finalize the inner button may outlive us in someone's hands: it must not call back.
    if (_button) _button->removeEventListeners();
}

void QuorvaneButton::prepareTextureRegions(const std::shared_ptr<TextureRegionList>& regions, int astyle, double wd,
                                           double ht) {
    // A null registry is stored as well, which turns the atlas off for later builds.
    s_regions = regions;
    if (!regions) return;
    const auto add = [&](int type, const std::string& name) {
        // No caption is given, as one picture serves all buttons of the style and each inner
        // button carries its own text. Style 3 is stored as "__QuorvaneButton3" and
        // "__QuorvaneButtonDown3".
        QuorvaneButtonDisplayState look(astyle, type, wd, ht, "", DEFAULT_FONT_SIZE);
        auto bitmap = std::make_shared<rt::draw::BitmapData>(CGUtil::createBitmapDataFrom(look));
        // A look that paints nothing is not added; the atlas then lacks that name and buttons of
        // the style paint their own pictures.
        if (!bitmap->empty()) regions->addBitmapData(bitmap, name + std::to_string(astyle));
    };
    add(QuorvaneButtonDisplayState::QUOBTN_TYPE_NORMAL, PICTURE_NAME);
    add(QuorvaneButtonDisplayState::QUOBTN_TYPE_DOWN, PICTURE_DOWN_NAME);
}

void QuorvaneButton::setTextureRegions(const std::shared_ptr<TextureRegionList>& regions) { s_regions = regions; }

// Callbacks are cut off first: the stage touches, then the inner button's listeners. Only after
// that does the sprite leave its parent and get disposed of.
void QuorvaneButton::finalize() {
    setFullScreenButton(false);
    releaseInner();
    removeFromParent();
    dispose();
}

void QuorvaneButton::setText(const std::string& value) {
    _text = value;
    build();
}

void QuorvaneButton::setFullScreenButton(bool value) {
    // The early return keeps a repeated true from subscribing a second time.
    if (value == _fullScreen) return;
    _fullScreen = value;
    if (!value) {
        _stageMouseDown.cancel();
        return;
    }
    if (auto* stage = GameScreen::nativeStage())
        _stageMouseDown = stage->onTouch([this](const rt::app::TouchPoint& point) {
            // Only the start of a touch counts, so one tap switches the display once and not again
            // on moving or lifting.
            if (point.phase == rt::app::TouchPhase::Began) onStageMouseDown(point);
        });
}

// The width and height reach painted pictures only, as an atlas picture is chosen by style and
// checked state alone. A font size of 0 or less keeps the present one.
void QuorvaneButton::resize(double wd, double ht, double ftsz) {
    _width = wd;
    _height = ht;
    if (ftsz > 0) _fontSize = ftsz;
    build();
}

// An unchanged value returns before the rebuild, which would drop the "touch" listeners on the
// inner button for nothing.
void QuorvaneButton::setChecked(bool value) {
    if (value == _checked) return;
    _checked = value;
    build();
}

QuorvaneButton::ListenerPtr QuorvaneButton::addEventListener(const std::string& type, ListenerPtr listener) {
    if (type == rt::gpu::Event::TOUCH) {
        if (_button) _button->addEventListener(type, listener);
    } else if (type == QuorvaneEvent::CLICK) {
        _dispatcher.addEventListener(type, listener);
    } else if (type == NATIVE_CLICK) {
        // Replaces the callback set before; there is no list for this type.
        _click = listener;
    }
    return listener;
}

QuorvaneButton::ListenerPtr QuorvaneButton::addEventListener(const std::string& type, Listener fn) {
    // The returned pointer is the only handle on the wrapped function. Keep it if a "touch" or
    // "quorvane_click" listener is to be removed later.
    return addEventListener(type, rt::gpu::EventDispatcher::makeListener(std::move(fn)));
}

void QuorvaneButton::removeEventListener(const std::string& type, const ListenerPtr& listener) {
    if (type == rt::gpu::Event::TOUCH) {
        if (_button) _button->removeEventListener(type, listener);
    } else if (type == QuorvaneEvent::CLICK) {
        _dispatcher.removeEventListener(type, listener);
    } else if (type == NATIVE_CLICK) {
        _click = nullptr;
    }
}

void QuorvaneButton::build() {
    // The old inner button goes first, so there is never more than one among the children.
    releaseInner();
    std::shared_ptr<Texture> up, down;
    if (!pictureFromAtlas(up, down)) {
        // A checked button wears the pressed look when released too, so it does not change its
        // picture while it is held down.
        const int released = _checked ? QuorvaneButtonDisplayState::QUOBTN_TYPE_DOWN
                                      : QuorvaneButtonDisplayState::QUOBTN_TYPE_NORMAL;
        up = paintTexture(released);
        down = paintTexture(QuorvaneButtonDisplayState::QUOBTN_TYPE_DOWN);
    }
    _button = std::make_shared<rt::gpu::Button>(up, _text, down);
    styleCaption();
    _button->setTouchable(true);
    // The lambda holds a bare pointer to this sprite. That is why releaseInner and the destructor
    // both strip the listeners before letting the inner button go.
    _triggered = _button->addEventListener(rt::gpu::Event::TRIGGERED,
                                                                      [this](rt::gpu::Event&) { onTriggered(); });
    addChild(_button);
}

// May be called with no inner button, as at the first build or after finalize.
void QuorvaneButton::releaseInner() {
    if (!_button) return;
    _button->removeEventListeners();
    CGUtil::deleteGpuObject(_button, true);
    _button = nullptr;
}

// Both names must be present, the same condition under which an unchecked button takes its
// pictures from the atlas.
bool QuorvaneButton::atlasHolds(int astyle) {
    if (!s_regions || !s_regions->textureAtlas) return false;
    const std::string number = std::to_string(astyle);
    auto& atlas = *s_regions->textureAtlas;
    return atlas.getTexture(PICTURE_NAME + number) && atlas.getTexture(PICTURE_DOWN_NAME + number);
}

bool QuorvaneButton::pictureFromAtlas(std::shared_ptr<Texture>& up, std::shared_ptr<Texture>& down) const {
    if (!s_regions || !s_regions->textureAtlas) return false;
    const std::string number = std::to_string(_style);
    auto& atlas = *s_regions->textureAtlas;
    // For a checked button of style 3 both lookups ask for "__QuorvaneButtonDown3".
    auto released = atlas.getTexture((_checked ? PICTURE_DOWN_NAME : PICTURE_NAME) + number);
    auto pressed = atlas.getTexture(PICTURE_DOWN_NAME + number);
    // It is both or neither: the outputs are written only once both pictures are found, so an
    // atlas picture is never paired with a painted one.
    if (!released || !pressed) return false;
    up = std::move(released);
    down = std::move(pressed);
    return true;
}

std::shared_ptr<Texture> QuorvaneButton::paintTexture(int type) const {
    QuorvaneButtonDisplayState look(_style, type, _width, _height, _text, _fontSize);
    if (auto texture = CGUtil::createTextureFrom(look)) return texture;
    // Only a size under one pixel gets here; a transparent pixel keeps the button usable.
    rt::app::trace("QuorvaneButton: nothing to paint at " + std::to_string(look.paintWidth()) + " x " +
                   std::to_string(look.paintHeight()) + ", shown as one transparent pixel");
    return Texture::fromBitmapData(rt::draw::BitmapData(1, 1));
}

void QuorvaneButton::styleCaption() {
    if (_text.empty()) return;   // the caption field is made on first use; an empty one is not needed
    auto& caption = _button->textField();
    if (!GameScreen::fontFace.empty()) caption.setFontName(GameScreen::fontFace);
    caption.setFontSize(_fontSize);
    caption.setAutoScale(true);   // a long caption ("キャンセル" on a small button) shrinks rather than wraps
    // Other styles keep the text field's own colour.
    if (_style == QUOBTN_STYLE_ROUND) caption.setColor(0xFFFFFF);
}

void QuorvaneButton::onTriggered() {
    auto self = weak_from_this().lock();   // a listener may release the button's last owner
    rt::app::trace("triggered");
    if (_click) {
        // The copy keeps the function alive while it runs, even if it clears or replaces the
        // callback, as PortalLinkButton does when it removes its button.
        auto callback = _click;
        rt::gpu::Event click(NATIVE_CLICK);
        (*callback)(click);
    }
    // Sent whether or not a click callback is set, and after it, so these listeners see the
    // changes it made.
    QuorvaneEvent event(this, QuorvaneEvent::CLICK);
    _dispatcher.dispatchEvent(event);
}

void QuorvaneButton::onStageMouseDown(const rt::app::TouchPoint& point) {
    if (!GameScreen::gpu) return;
    // The touch comes in native window coordinates, so it is converted to the scene's stage and
    // then to this sprite before the bounds test.
    const auto onStage = GameScreen::gpu->nativeToStage({point.x, point.y});
    const auto local = globalToLocal(onStage);
    rt::app::trace("click " + std::to_string(local.x) + " " + std::to_string(local.y));
    // The right and bottom edges are outside: at a width of 80, x 79.9 is a hit and x 80 is not.
    if (local.x < 0 || local.y < 0 || local.x >= width() || local.y >= height()) return;
    auto* stage = GameScreen::nativeStage();
    if (!stage) return;
    const bool normal = rt::app::DisplayState::get(*stage) == rt::app::DisplayState::NORMAL;
    rt::app::DisplayState::set(*stage, normal ? rt::app::DisplayState::FULL_SCREEN : rt::app::DisplayState::NORMAL);
    // The state is read back instead of assumed, so if the stage does not make the switch, the
    // checked look still shows what is on screen.
    const std::string now = rt::app::DisplayState::get(*stage);
    rt::app::trace("displayState " + now);
    setChecked(rt::app::DisplayState::isFullScreen(now));
}

std::string QuorvaneButton::displayState() {
    auto* stage = GameScreen::nativeStage();
    return stage ? rt::app::DisplayState::get(*stage) : rt::app::DisplayState::NORMAL;
}
