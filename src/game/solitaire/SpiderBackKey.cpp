/*
 * Back runs through the steps in a fixed order until one claims it; a deal in flight lands before
 * play is asked, so play meets a landed deal.
 */
#include "game/solitaire/SpiderBackKey.h"

#include "game/GameScreen.h"

void SpiderBackKey::listen(Steps steps) {
    auto* stage = GameScreen::nativeStage();
    if (!stage || _keyDown.active()) return;
    _steps = std::move(steps);
    _keyDown = stage->onKeyDown([this](rt::app::KeyEvent& event) { onKeyDown(event); });
}

void SpiderBackKey::onKeyDown(rt::app::KeyEvent& event) {
    // Returning unconsumed leaves the key to later listeners.
    if (event.keyCode() != rt::app::KeyEvent::KEY_BACK || _steps.dialogAnswers()) return;
    if (_steps.scoreScreen(event)) return;
    _steps.landDeal();
    if (_steps.inPlay()) consume(event);
}

void SpiderBackKey::consume(rt::app::KeyEvent& event) {
    event.preventDefault();
    event.stopImmediatePropagation();
}
