/*
 * Builds the page in the constructor: an optional Back strip on the overlay, a web view that
 * leaves room for it, and subscriptions to navigation, key and resize events. Those events either
 * run the owner's Back action or lay out the strip and view again. Closing undoes this once,
 * whether it is called directly or by the destructor. It still uses the CommandList, which must
 * therefore outlive the page.
 */
#include "game/HiscorePage.h"

#include <cmath>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/PortalAddress.h"
#include "game/QuorvaneButton.h"
#include "game/ScrBase.h"
#include "general/CGUtil.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"
#include "rt/web/WebView.h"

HiscorePage::HiscorePage(CommandList& owner, BackAction bkfunc, bool addback, bool addwebclose)
    : _owner(owner), _backAction(std::move(bkfunc)), _holder(std::make_shared<rt::gpu::Sprite>()) {
    // An overlay must exist when the page is made; close, by contrast, copes without one.
    ScrBase& overlay = *GameScreen::scrBase;
    overlay.addChild(_holder);
    overlay.addStayTopControl(_holder);
    double h = 0;
    if (addback) {
        _btnBack = owner.createImageButton(QuorvaneButtonDisplayState::QUOBTN_STYLE_BACK, 0, [this](rt::gpu::Event&) { back(); },
                                           nullptr, false, owner.titleBtnScale);
        // Made unplaced on the overlay, then moved into the holder, centred on the screen.
        _btnBack->removeFromParent();
        // The holder is the stay-top control for the whole strip, so the button's own entry is
        // dropped.
        overlay.deleteStayTopControl(_btnBack);
        _btnBack->setX((GameScreen::scrWidth - _btnBack->width()) / 2);
        _holder->addChild(_btnBack);
        h = _btnBack->height();
        _holder->setY(GameScreen::scrHeight - h);
    }
    const rt::gpu::Scene* scene = GameScreen::gpu;
    // Converts stage units to viewport units: a viewport 960 high over a stage of 480 gives 2, so
    // a strip of 50 is passed on as 100. Without a scene or a stage height the factor is 1.
    const double k = scene && scene->stage()->stageHeight() > 0 ? scene->viewPort().height / scene->stage()->stageHeight() : 1;
    WebViewRecord record = owner.createWebView(0, 0, 0, static_cast<int>(h * k), rt::gpu::Point{1, 1});
    _webView = record.webView;
    if (addwebclose) {
        _webView->onLocationChanging([this](const std::string& url, bool& cancel) {
            if (url.find("?closewin") == std::string::npos) return;
            // Set before back(), which may close this very view.
            cancel = true;
            back();
        });
    }
    // The address includes the dpi that createWebView reports, so the view has to be made first.
    _address = PortalAddress::hiscore(GameScreen::mobileid, record.dpi, addwebclose);
    _webView->loadUrl(_address);
    if (addback) {
        _strip = std::make_shared<rt::gpu::Quad>(GameScreen::scrWidth, h, 0xFFFFFF);
        // Index 0 puts the white strip behind the button added earlier.
        _holder->addChildAt(_strip, 0);
    }
    if (auto* stage = GameScreen::nativeStage()) _keyDown = stage->onKeyDown([this](rt::app::KeyEvent& e) { onKeyDown(e); });
    if (scene) _resize = scene->stage()->addEventListener(rt::gpu::Event::RESIZE, [this](rt::gpu::Event&) { onResize(); });
    if (owner.commandInHiscore) owner.commandInHiscore->beginHiscore();
}

HiscorePage::~HiscorePage() { close(); }

// The Back action may close the page, which releases this object's parts but not the object.
void HiscorePage::back() {
    if (_backAction) {
        // Runs a local copy, so the callable stays alive even if the action causes _backAction to
        // be destroyed.
        auto action = _backAction;
        action();
    }
}

void HiscorePage::onKeyDown(rt::app::KeyEvent& event) {
    if (event.keyCode() != rt::app::KeyEvent::KEY_BACK) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    back();
}

void HiscorePage::onResize() {
    const rt::gpu::Scene* scene = GameScreen::gpu;
    if (!scene || !_webView) return;
    rt::gpu::Rectangle rc = scene->viewPort();
    if (_btnBack) {
        // A button 50.5 high counts as 50, so a viewport of 800 leaves 750 for the web view and
        // the strip starts at y 750.
        rc.height -= std::floor(_btnBack->height());
        _btnBack->setX((rc.width - _btnBack->width()) / 2);
        if (_strip) _strip->setWidth(rc.width);
        _holder->setY(rc.height);
        ScrBase& overlay = *GameScreen::scrBase;
        overlay.deleteStayTopControl(_holder);
        overlay.addChild(_holder);
        overlay.addStayTopControl(_holder);
    }
    _webView->setViewport({static_cast<int>(rc.x), static_cast<int>(rc.y), static_cast<int>(rc.width), static_cast<int>(rc.height)});
}

void HiscorePage::close() {
    if (!_open) return;
    // Cleared before the teardown, so a nested call, or the destructor after an explicit close,
    // returns at once and endHiscore is not repeated.
    _open = false;
    if (_owner.commandInHiscore) _owner.commandInHiscore->endHiscore();
    if (_webView) _webView->close();
    _webView.reset();
    if (_btnBack) {
        _btnBack->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
        _btnBack->finalize();
        _btnBack.reset();
    }
    CGUtil::deleteGpuObject(_strip);
    _strip.reset();
    if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(_holder);
    _holder->removeFromParent(true);
    // The resize and key handlers capture this object, so both must be detached before it goes.
    if (_resize && GameScreen::gpu) GameScreen::gpu->stage()->removeEventListener(rt::gpu::Event::RESIZE, _resize);
    _resize.reset();
    _keyDown.cancel();
}
