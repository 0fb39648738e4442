/*
 * Puts a button on the screen that opens the portal's home page, and takes it away again with or
 * without a fade. The button member is the whole state: while it is set, create hands back the
 * same button, and remove or release empties it so that create can make a new one. Placement reads
 * the screen size and the button's own size, so it comes after the button is built.
 */
#include "game/PortalLinkButton.h"

#include "game/GameScreen.h"
#include "game/PortalAddress.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/ScrBase.h"
#include "rt/app/Application.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/web/Browser.h"

PortalLinkButton::~PortalLinkButton() { release(); }

const std::shared_ptr<QuorvaneButton>& PortalLinkButton::create(const std::shared_ptr<rt::gpu::Sprite>& parent,
                                                                std::optional<double> dx, std::optional<double> dy,
                                                                double fadeSeconds) {
    // A second call ignores the parent, position and fade it is given and returns the button as it
    // stands.
    if (_button) return _button;
    _button = QuorvaneButton::create(QuorvaneButtonDisplayState::QUOBTN_STYLE_QUORVANENET);
    _button->addEventListener(QuorvaneButton::NATIVE_CLICK, [](rt::gpu::Event&) {
        if (!rt::web::openInBrowser(PortalAddress::homePage())) rt::app::trace("no portal home page to open");
    });
    // The margins are 10 from the right and 20 from the bottom: on a screen 480 wide, a button 80
    // wide goes to x 390.
    _button->setX(dx ? *dx : GameScreen::scrWidth - 10 - _button->width());
    _button->setY(dy ? *dy : GameScreen::scrHeight - 20 - _button->height());
    // The button starts invisible so that it does not flash at full strength before the fade's
    // first step; without a fade it is made opaque below.
    _button->setAlpha(0);
    if (parent) parent->addChild(_button);
    if (fadeSeconds > 0) {
        auto fade = rt::tween::Tween::create(_button, fadeSeconds);
        fade->fadeTo(1);
        _fades.push_back(rt::tween::Juggler::main().add(fade));
    } else {
        _button->setAlpha(1);
    }
    return _button;
}

void PortalLinkButton::remove(double fadeSeconds) {
    if (!_button) return;
    // Moving the pointer out empties the member at once, so create can make a new button while the
    // old one is still fading.
    auto button = std::move(_button);
    // A button on its way out must no longer open the browser. The null listener is enough, as
    // this event type has a single callback that is cleared whatever is passed.
    button->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
    if (fadeSeconds <= 0) {
        button->finalize();
        return;
    }
    auto fade = rt::tween::Tween::create(button, 0.5);
    fade->fadeTo(0);
    // The tween holds its target weakly: the completion keeps the button until it is gone.
    fade->onComplete([button] { button->finalize(); });
    _fades.push_back(rt::tween::Juggler::main().add(fade));
}

void PortalLinkButton::release() {
    if (_button) {
        _button->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
        // The overlay is told while the pointer is still held, before finalize takes the button
        // off its parent.
        if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(_button);
        _button->finalize();
        _button.reset();
    }
    _fades.clear();
}

// To be called after the screen size changes. It also moves a button that create put at an
// explicit position.
void PortalLinkButton::placeInCorner() {
    if (!_button) return;
    _button->setX(GameScreen::scrWidth - 10 - _button->width());
    _button->setY(GameScreen::scrHeight - 20 - _button->height());
}
