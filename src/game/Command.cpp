/*
 * Gives commands their default behaviour and the two waits a step machine can park on, a
 * black-level fade and a one-shot timer. Starting either stores the target in nextStep and sets
 * step to STEP_NONE; the callback at the end copies nextStep into step, and the next update
 * carries on from there. The two waits share that single nextStep, so starting one while the other
 * runs overwrites its target. Finalizing cancels both and puts the step back to 0.
 */
#include "game/Command.h"

#include <stdexcept>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "general/KeyArray.h"
#include "room/RoomViewer.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/xml/Element.h"

Command::Command(CommandList* owner) : _owner(owner) {}

Command::~Command() = default;

void Command::assign(const Command& p) { mute = p.mute; }

int Command::index() const { return _owner ? _owner->indexOf(this) : -1; }

void Command::loadFromXml(const rt::xml::Element& xml, int) {
    mute = KeyArray::lowerName(xml.attribute("Mute").value_or("")) == "true";
}

void Command::listupItemUrls(KeyArray&) {}

void Command::onBlackLevelChanged() {
    rt::app::trace("finish black level");
    _blackTween.cancel();
    step = nextStep;
}

void Command::changeBlackLevel(double n, double tm, int nxstep) {
    waitForBlackLevel(n, tm, nxstep, step, nextStep, _blackTween, [this] { onBlackLevelChanged(); });
}

void Command::waitForBlackLevel(double n, double tm, int nxstep, int& step, int& nextStep,
                                rt::tween::Handle& fadeSlot, std::function<void()> onDone) {
    auto fade = fadeBlackLevel(n, tm, std::move(onDone));
    // No callback will come from an inactive handle, so parking here would leave the machine stuck
    // at STEP_NONE.
    if (!fade.active()) {
        step = nxstep;
        return;
    }
    nextStep = nxstep;
    step = STEP_NONE;
    fadeSlot = std::move(fade);
}

rt::tween::Handle Command::fadeBlackLevel(double n, double tm, std::function<void()> onDone) {
    const auto& base = GameScreen::scrBase;
    if (!base || base->blackLevel() == n) return {};
    ScrBase* layer = base.get();   // reached only while the tween's target lives
    auto tween = rt::tween::Tween::create(base, tm);
    tween->animate([layer] { return layer->blackLevel(); }, [layer](double v) { layer->setBlackLevel(v); }, n);
    tween->onComplete(std::move(onDone));
    return rt::tween::Juggler::main().add(tween);
}

void Command::onTimer() { step = nextStep; }

void Command::wait(int tm, int nxstep) {
    auto* app = rt::app::Application::current();
    // Checked before any field changes, so a command that gets this exception is not left parked
    // without a timer.
    if (!app) throw std::runtime_error("no application for a wait");
    nextStep = nxstep;
    step = STEP_NONE;
    _timer = app->setTimeout(tm, [this] { onTimer(); });
}

void Command::cancelWait() { _timer.cancel(); }

void Command::prepare() {}

void Command::update() {
    // Moving the owner's index on is how a command ends: the list compares comIndex before and
    // after the update to see whether the command is still current.
    if (_owner) ++_owner->comIndex;
}

void Command::initialize() {}

void Command::finalize() {
    cancelWaits();
    step = 0;
}

void Command::cancelWaits() {
    _blackTween.cancel();
    _timer.cancel();
}

void Command::scrSizeChanged() {}

void Command::setRoomScrollEnabled(bool f) {
    if (!GameScreen::roomViewer) return;
    // One value is remembered, not a stack: calling this twice before restoring saves the flag set
    // by the first call and loses the room's own setting.
    _savedScrollEnabled = GameScreen::roomViewer->scrollEnabled;
    GameScreen::roomViewer->scrollEnabled = f;
}

void Command::restoreRoomScrollEnabled() {
    if (GameScreen::roomViewer) GameScreen::roomViewer->scrollEnabled = _savedScrollEnabled;
}

void Command::terminate() {}
void Command::beginTitle() {}
void Command::updateTitle() {}
void Command::endTitle() {}
void Command::showTitle() {}
void Command::hideTitle(bool) {}
void Command::beginShop() {}
void Command::beginOption(const std::shared_ptr<rt::gpu::Sprite>&) {}
void Command::endOption() {}
void Command::beginHelp() {}
void Command::beginMore() {}
void Command::saveConfigToObject(std::any&) {}
void Command::loadConfigFromObject(const std::any&) {}
void Command::saveConfigToArray(std::vector<std::string>&) {}
void Command::loadConfigFromXml(const rt::xml::Document&) {}
void Command::resetTitleButtonPos() {}
void Command::resetScreenScale() {}
void Command::beginHiscore() {}
void Command::endHiscore() {}
