/*
 * Ties one callback at a time to taps on the shared overlay layer, which is looked up anew on each
 * call because it can be absent. Attaching begins with a full detach and destruction ends with
 * one, so a second attach replaces the first callback.
 */
#include "game/OverlayTap.h"

#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "rt/gpu/TouchEvent.h"

OverlayTap::~OverlayTap() { detach(); }

void OverlayTap::attach(std::function<void()> onTap) {
    detach();
    ScrBase* layer = GameScreen::scrBase.get();
    if (!layer) return;
    _onTap = std::move(onTap);
    _catcherOn = true;
    layer->setMouseEnabled(true);
    _listener = layer->addEventListener(rt::gpu::Event::TOUCH, [this](rt::gpu::Event& event) { onTouch(event); });
}

void OverlayTap::detach() {
    ScrBase* layer = GameScreen::scrBase.get();
    if (_listener && layer) layer->removeEventListener(rt::gpu::Event::TOUCH, _listener);
    _listener.reset();
    _onTap = nullptr;
    // Without an attach before it, a detach leaves the layer's mouse setting as it is.
    if (_catcherOn && layer) layer->setMouseEnabled(false);
    _catcherOn = false;
}

void OverlayTap::onTouch(rt::gpu::Event& event) {
    ScrBase* layer = GameScreen::scrBase.get();
    auto* touches = dynamic_cast<rt::gpu::TouchEvent*>(&event);
    if (!layer || !touches) return;
    const auto touch = touches->getTouch(layer, rt::gpu::TouchPhase::Ended);
    // Touches that have not ended, or that end where the layer's hit test finds nothing, stop
    // here.
    if (!touch || !layer->hitTest(touch->getLocation(layer))) return;
    // The handler may detach us, which drops the callback it runs in.
    auto onTap = _onTap;
    if (onTap) onTap();
}
