/*
 * Runs what a touch solitaire needs whatever its rules: piles, dragging, tweens, counters, sound
 * and messages; hooks with empty defaults supply rules and card places. The piles decide where a
 * card belongs: getCardLocation finds it there, getCardPos turns that into a point, and
 * updateCardPos, moveCards and cancelDragCards bring the sprite to it. Listed tweens hold back
 * _nextStep until the last one completes. Touches reach the hooks through onCardTouch and
 * onLayerTouch. prepareControls must have made the layers before prepareStage subscribes to their
 * touches; clearStage undoes the stage but keeps the layers.
 */
#include "game/solitaire/ComMobileSolitaire.h"

#include <algorithm>
#include <stdexcept>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GpuStatusUI.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SolitaireWebView.h"
#include "room/RoomViewer.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/tween/Group.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

const std::string GLYPH_PREFIX = "numchar";
const std::string GLYPH_MAP = "0123456789:/-";

// Prefers the scene's view port and falls back to the native stage. With neither, the size is
// zero, which callers take as it is.
rt::gpu::Point viewportSize() {
    if (auto* scene = rt::gpu::Scene::current()) return {scene->viewPort().width, scene->viewPort().height};
    if (auto* stage = GameScreen::nativeStage()) return {double(stage->stageWidth()), double(stage->stageHeight())};
    return {0, 0};
}

void removeListener(const std::shared_ptr<rt::gpu::Sprite>& layer, const rt::gpu::EventDispatcher::ListenerPtr& listener) {
    // The null test lets teardown run before prepareControls has made the layers.
    if (layer && listener) layer->removeEventListener(rt::gpu::Event::TOUCH, listener);
}

}

const std::vector<ComMobileSolitaire::CounterSpec>& ComMobileSolitaire::counterSpecs() {
    // One row per counter: its name, number format, digit count (0 leaves setDigit uncalled),
    // whether it shows a fraction, then name and texture of its base picture and of its icon. The
    // names double as layout keys once prepareCounter adds "Pos" or "Size".
    static const std::vector<CounterSpec> specs = {
        {"time", GpuStatusUI::FORMAT_TIME_HMMSS, 0, false, "baseTime", "stbase_time", "iconTime", "icon_time"},
        {"moves", GpuStatusUI::FORMAT_INT, 4, false, "baseMoves", "stbase_moves", "iconMoves", "icon_moves"},
        {"usedJoker", GpuStatusUI::FORMAT_FRACTION, 0, true, "baseJoker", "stbase_joker", "iconJoker", "icon_joker"},
        {"undoCount", GpuStatusUI::FORMAT_INT, 3, false, "baseUndo", "stbase_undo", "iconUndo", "icon_undo"},
        {"coins", GpuStatusUI::FORMAT_INT, 8, false, "baseCoins", "stbase_point", "iconCoins", "icon_point"},
        {"hints", GpuStatusUI::FORMAT_INT, 3, false, "baseHints", "stbase_hint", "iconHints", "icon_hint"},
    };
    return specs;
}

void ComMobileSolitaire::setTextureAtlas(std::shared_ptr<rt::gpu::TextureAtlas> atlas) {
    _textureAtlas = std::move(atlas);
    // The atlas texture is kept beside the atlas, so both must change together; a null atlas
    // clears both.
    _texture = _textureAtlas ? _textureAtlas->texture() : nullptr;
}

void ComMobileSolitaire::releaseAtlas() {
    _textureCardBack.reset();
    _textureSelect.reset();
    _texture.reset();
    _textureAtlas.reset();
    // The screen size is reset along with the textures; resetLayout has to run again before
    // anything is placed by it.
    SCRSIZE_CX = SCRSIZE_CY = 0;
}

ComMobileSolitaire::ComMobileSolitaire(CommandList* owner) : Command(owner) {
    // The listeners are made once and kept as members, because removing a subscription takes the
    // same pointer that was added.
    _cardTouchListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onCardTouch(e); });
    _baseTouchListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onLayerTouch(e, false); });
    _baseUITouchListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onLayerTouch(e, true); });
    _pauseListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onPause(e); });
    _resumeListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onResume(e); });
    _appActiveListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onAppActive(e); });
    _appDeactiveListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& e) { onAppDeactive(e); });
    // Passes the web view's closing on to this command's own listeners as WEBCLOSE.
    _web = std::make_unique<SolitaireWebView>(owner, [this] { dispatchEventType(QuorvaneEvent::WEBCLOSE); });
    // A command without an owner is allowed and simply hears nothing about the application going
    // to or from the background.
    if (owner) {
        owner->eventDispatcher().addEventListener(QuorvaneEvent::APPACTIVE, _appActiveListener);
        owner->eventDispatcher().addEventListener(QuorvaneEvent::APPDEACTIVE, _appDeactiveListener);
    }
}

ComMobileSolitaire::~ComMobileSolitaire() {
    if (owner()) {
        owner()->eventDispatcher().removeEventListener(QuorvaneEvent::APPACTIVE, _appActiveListener);
        owner()->eventDispatcher().removeEventListener(QuorvaneEvent::APPDEACTIVE, _appDeactiveListener);
    }
    // The stage listeners and tween callbacks hold a bare this, so they are cut off before the
    // cards and layers they would touch are taken down.
    unsubscribeStageListeners();
    stopTweens();
    clearAllCards();
    deleteMessage();
    deleteTweenMessage();
    // The channels are stopped directly rather than through stopBGM, which erases from the map
    // this loop is walking.
    for (auto& [number, channel] : _BGMchannels) channel->stop();
    clearBoxEffects();
    for (auto* layer : {&_baseUI, &_baseSprite, &_baseEffect, &_baseUITop})
        if (*layer) (*layer)->removeFromParent(true);
}

// --- hooks ---

void ComMobileSolitaire::prepare() { Command::prepare(); }

void ComMobileSolitaire::resetLayout() {
    const auto size = viewportSize();
    // Fractions of a pixel are cut off, not rounded: 639.9 becomes 639.
    SCRSIZE_CX = static_cast<int>(size.x);
    SCRSIZE_CY = static_cast<int>(size.y);
}

rt::gpu::Point ComMobileSolitaire::layoutBaseSize() const {
    return isPortrait() ? rt::gpu::Point{320, 480} : rt::gpu::Point{480, 320};
}

bool ComMobileSolitaire::isPortrait() const { return GameScreen::isPortrait; }

void ComMobileSolitaire::prepareControls() {
    if (const auto& room = GameScreen::roomViewer) {
        room->setBGColor(SCRSIZE_CX, SCRSIZE_CY, _bgColor, 0);
        room->setRoomWidth(SCRSIZE_CX);
        room->setRoomHeight(SCRSIZE_CY);
    }
    // The order of this list is the stacking order in the room: UI at the bottom, then cards,
    // effects and the top UI. A layer that already exists is kept, so calling this again does not
    // replace it.
    for (auto* layer : {&_baseUI, &_baseSprite, &_baseEffect, &_baseUITop}) {
        if (*layer) continue;
        *layer = std::make_shared<rt::gpu::Sprite>();
        if (GameScreen::roomViewer) GameScreen::roomViewer->addChild(*layer);
    }
}

void ComMobileSolitaire::prepareStage(const std::string&) {
    // Needs the layers from prepareControls: a layer that is still null gets no touch
    // subscription.
    subscribeStageListeners();
    for (const auto& spec : counterSpecs()) prepareCounter(spec);
}

void ComMobileSolitaire::prepareCounter(const CounterSpec& spec) {
    // The base goes in before the icon, and both are tried even when the counter itself has no
    // place in the layout.
    addImageUIFromLayout(spec.baseName, spec.baseTexture);
    addImageUIFromLayout(spec.iconName, spec.iconTexture);
    const std::string name = spec.name;
    // The layout decides which counters a game has. For "moves" the keys are "movesPos" and
    // "movesSize"; without the first, no counter is made, and without the second its character
    // size is passed as zero.
    const auto position = layoutPoint(name + "Pos");
    if (!position) return;
    auto counter = statusUI(name);
    if (!counter) {
        const auto size = layoutPoint(name + "Size").value_or(rt::gpu::Point{0, 0});
        counter = addStatusUI(name, spec.format, *position, GpuStatusUI::ALIGN_LEFT, _textureAtlas, GLYPH_PREFIX, GLYPH_MAP,
                              size, _uiScale);
        // Just the joker row asks for a fraction, and its denominator is read once, when the
        // counter is made.
        if (spec.fraction) counter->setDenominator(_jokerAmount);
        if (spec.digit > 0) counter->setDigit(spec.digit);
    }
    // Runs for a counter that was already there too, so a retried stage starts from zero without
    // building it again.
    counter->setValue(0);
}

void ComMobileSolitaire::addImageUIFromLayout(const std::string& name, const std::string& texture) {
    const auto position = layoutPoint(name + "Pos");
    // An existing picture is left alone, which makes repeated stage preparation harmless to the
    // image list.
    if (position && !imageUI(name)) addImageUI(name, texture, position, _uiScale);
}

// The same subscription twice stays one: a retry prepares a stage without clearing it.
void ComMobileSolitaire::subscribeStageListeners() {
    if (const auto& base = GameScreen::scrBase) {
        base->addEventListener(QuorvaneEvent::PAUSED, _pauseListener);
        base->addEventListener(QuorvaneEvent::RESUME, _resumeListener);
    }
    if (_baseSprite) _baseSprite->addEventListener(rt::gpu::Event::TOUCH, _baseTouchListener);
    if (_baseUI) _baseUI->addEventListener(rt::gpu::Event::TOUCH, _baseUITouchListener);
}

void ComMobileSolitaire::unsubscribeStageListeners() {
    // Mirrors subscribeStageListeners entry by entry; a subscription added there needs its removal
    // here.
    if (const auto& base = GameScreen::scrBase) {
        base->removeEventListener(QuorvaneEvent::PAUSED, _pauseListener);
        base->removeEventListener(QuorvaneEvent::RESUME, _resumeListener);
    }
    removeListener(_baseSprite, _baseTouchListener);
    removeListener(_baseUI, _baseUITouchListener);
}

// Also forgets the stored step and the card records: a step stored before the clear must never
// jump the machine at the end of some later tween.
void ComMobileSolitaire::clearStage(bool) {
    unsubscribeStageListeners();
    // Tweens stop before the cards are cleared, since a completion would look its card up and move
    // it.
    stopTweens();
    clearBoxEffects();
    _effects.removeAllParticles();
    clearAllCards();
    clearStatusUIs();
    deleteTweenMessage();
}

void ComMobileSolitaire::stopTweens() {
    // The records are moved out first, so the loop does not walk the member list while a cancel or
    // stop might lead back to code that changes it. The clear that follows is needed because a
    // moved-from vector is not promised to be empty.
    auto handles = std::move(_tweenHandles);
    _tweenHandles.clear();
    for (auto& tracked : handles) {
        // Both the juggler's handle and the tween itself are stopped; a tween added with play off
        // has just an empty handle.
        tracked.handle.cancel();
        tracked.tween->stop();
    }
    _tweens.clear();
    _tweenCards.clear();
    _nextStep = STEP_NONE;
}

void ComMobileSolitaire::scrSizeChanged() {
    resetLayout();
    if (const auto& room = GameScreen::roomViewer) {
        room->setBGColor(SCRSIZE_CX, SCRSIZE_CY, _bgColor, 0);
        room->setRoomWidth(SCRSIZE_CX);
        room->setRoomHeight(SCRSIZE_CY);
    }
    // Before the layers exist there is nothing to lay out, so only the sizes and the room are
    // updated.
    if (!_baseSprite) return;
    // Scales cards in mid-tween as well, because updateAllCardsPos skips those. They still run to
    // their old target and are put in the right place by onTweenCompleted.
    for (const auto& card : _cards) {
        card->setCardScale(_cardScale);
    }
    updateAllCardsPos();
    resetStatusUIPos();
    resetImageUIPos();
}

void ComMobileSolitaire::prepareBGM(int) {}

void ComMobileSolitaire::onAppDeactive(rt::gpu::Event&) {
    if (_curBGM == BGM_NONE) return;
    // Saved before the stop, because stopBGM sets _curBGM to BGM_NONE.
    _BGMsave = _curBGM;
    stopBGM(_curBGM);
}

void ComMobileSolitaire::onAppActive(rt::gpu::Event&) {
    if (_BGMsave == BGM_NONE) return;
    const int number = _BGMsave;
    // The saved number is used up, so a second activation without a deactivation in between does
    // not start the music again.
    _BGMsave = BGM_NONE;
    playBGM(number);
}

void ComMobileSolitaire::onPause(rt::gpu::Event&) {
    // The state is read from the screen base, not from the event, so this can run for either
    // change; without a screen base the particles are not held.
    _effects.holdParticles(GameScreen::scrBase && GameScreen::scrBase->paused());
}

void ComMobileSolitaire::onResume(rt::gpu::Event&) {}

// The command never finishes, so the list keeps it current for the whole run; the box effects
// move on by the previous frame's time.
void ComMobileSolitaire::update() { _effects.advanceBoxes(GameScreen::curTime); }

// --- tweens ---

void ComMobileSolitaire::addTween(const std::shared_ptr<rt::tween::Tween>& tween, bool play, bool listed,
                                  const CardPtr& card) {
    // The callback captures a raw pointer used as a key. Capturing the shared pointer would make
    // the tween own itself through its own callback and never be freed.
    rt::tween::Animatable* raw = tween.get();
    tween->onComplete([this, raw] { onTweenCompleted(raw); });
    trackTween(tween, play, listed, card);
}

void ComMobileSolitaire::addTween(const std::shared_ptr<rt::tween::Group>& group, bool play, bool listed) {
    rt::tween::Animatable* raw = group.get();
    group->onComplete([this, raw] { onTweenCompleted(raw); });
    trackTween(group, play, listed, nullptr);
}

void ComMobileSolitaire::trackTween(const std::shared_ptr<rt::tween::Animatable>& tween, bool play, bool listed,
                                    const CardPtr& card) {
    rt::tween::Animatable* raw = tween.get();
    // A listed tween delays the stored step, and with a card it also keeps updateCardsPos away
    // from that card. An unlisted one is tracked merely so that stopTweens can end it.
    if (listed) {
        _tweens.push_back(raw);
        if (card) _tweenCards[raw] = card;
    }
    TrackedTween tracked{tween, {}};
    // With play off, the tween is recorded but not started here.
    if (play) tracked.handle = rt::tween::Juggler::main().add(tween);
    _tweenHandles.push_back(std::move(tracked));
}

bool ComMobileSolitaire::hasTweenForCard(const CardPtr& card) const {
    // The map is keyed by tween, so finding a card means scanning the values; one card may have
    // several entries.
    return std::any_of(_tweenCards.begin(), _tweenCards.end(), [&card](const auto& entry) { return entry.second == card; });
}

void ComMobileSolitaire::onTweenCompleted(rt::tween::Animatable* tween) {
    std::erase(_tweens, tween);
    if (auto it = _tweenCards.find(tween); it != _tweenCards.end()) {
        // Copied rather than referenced, because the erase below destroys the map's pointer while
        // the card is still needed.
        const CardPtr card = it->second;
        _tweenCards.erase(it);
        // Puts the card at the place its pile gives now, which may differ from the tween's target
        // if the screen or the pile changed on the way.
        updateCardPos(card);
    }
    // The juggler keeps the tween alive through its own completion, so it may be dropped here.
    auto tracked = std::find_if(_tweenHandles.begin(), _tweenHandles.end(),
                                [tween](const TrackedTween& t) { return t.tween.get() == tween; });
    if (tracked != _tweenHandles.end()) {
        tracked->handle.cancel();
        _tweenHandles.erase(tracked);
    }
    // With three listed moves and a stored step, the first two completions leave _tweens filled
    // and the third one switches the step. The stored step is emptied at once so that it fires a
    // single time.
    if (_tweens.empty() && _nextStep != STEP_NONE) {
        step = _nextStep;
        _nextStep = STEP_NONE;
    }
}

// --- effects and sound ---

void ComMobileSolitaire::playPdParticle(const std::shared_ptr<rt::gpu::ParticleSystem>& system) {
    _effects.playParticles(_baseEffect, system);
}

std::shared_ptr<ParticleBox> ComMobileSolitaire::playBoxEffect(const rt::gpu::Rectangle& rect, double scale, double seconds) {
    // The card layer's position goes along as the origin, because the boxes are added to the
    // effect layer instead; without a card layer it is zero.
    const rt::gpu::Point origin = _baseSprite ? rt::gpu::Point{_baseSprite->x(), _baseSprite->y()} : rt::gpu::Point{};
    return _effects.playBox(_baseEffect, origin, rect, scale, seconds);
}

void ComMobileSolitaire::clearBoxEffects() { _effects.clearBoxes(); }

void ComMobileSolitaire::removePdParticle(const std::shared_ptr<rt::gpu::ParticleSystem>& system) {
    _effects.removeParticles(system);
}

void ComMobileSolitaire::playBGM(int number) {
    if (GameScreen::BGM_ON) {
        // The hook runs before the lookup, so an override can load the music into _BGMs just in
        // time.
        prepareBGM(number);
        auto music = _BGMs.find(number);
        // An existing channel means this number is already playing; it is left running rather than
        // started over.
        if (music != _BGMs.end() && !_BGMchannels.count(number))
            _BGMchannels[number] = music->second->play(0, BGM_LOOPS, bgmVolume());
    } else {
        stopBGM(number);
    }
    // Set last, because stopBGM in the branch above resets it. The number is remembered even with
    // music switched off or unknown, so it stays the current one.
    _curBGM = number;
}

void ComMobileSolitaire::stopBGM(int number) {
    // Cleared whichever number is passed, and before the early returns; a caller that wants the
    // number afterwards must save it first, as onAppDeactive does.
    _curBGM = BGM_NONE;
    if (number == BGM_NONE) return;
    auto it = _BGMchannels.find(number);
    if (it == _BGMchannels.end()) return;
    it->second->stop();
    _BGMchannels.erase(it);
}

std::shared_ptr<rt::audio::SoundChannel> ComMobileSolitaire::bgmChannel(int number) const {
    auto it = _BGMchannels.find(number);
    return it == _BGMchannels.end() ? nullptr : it->second;
}

void ComMobileSolitaire::playSound(int number) {
    // The range is tested before the index is used, and an empty slot in _sounds is skipped
    // silently.
    if (!GameScreen::SE_ON || number < 0 || number >= soundCount() || !_sounds[number]) return;
    // The channel list grows on first use to match the sounds, so a number valid for _sounds is
    // valid here as well.
    if (_soundChannels.size() < _sounds.size()) _soundChannels.resize(_sounds.size());
    // One channel per number is kept, so playing a sound again replaces the entry, and setSeVolume
    // then reaches the newest one.
    _soundChannels[number] = _sounds[number]->play(0, 0, seVolume());
}

void ComMobileSolitaire::setBgmVolume(double value) {
    // Does nothing when the current number has no channel, for example while music is switched
    // off.
    if (auto channel = bgmChannel(_curBGM)) channel->setVolume(value);
}

void ComMobileSolitaire::setSeVolume(double value) {
    for (const auto& channel : _soundChannels)
        if (channel) channel->setVolume(value);
}

// --- events ---

rt::gpu::EventDispatcher::ListenerPtr ComMobileSolitaire::addEventListener(const std::string& type,
                                                                          rt::gpu::EventDispatcher::ListenerPtr listener) {
    return _dispatcher.addEventListener(type, std::move(listener));
}

void ComMobileSolitaire::removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener) {
    _dispatcher.removeEventListener(type, listener);
}

void ComMobileSolitaire::dispatchEventType(const std::string& type) {
    // The event lives on the stack for this one call, so a listener must not keep a pointer to it.
    QuorvaneEvent event(this, type);
    _dispatcher.dispatchEvent(event);
}

// --- counters and images ---

std::shared_ptr<GpuStatusUI> ComMobileSolitaire::addStatusUI(const std::string& name, int format, rt::gpu::Point position,
                                                             int align, const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                                             const std::string& prefix, const std::string& map,
                                                             rt::gpu::Point charSize, double scale) {
    return _statusPanel.addStatusUI(name, format, position, align, atlas, prefix, map, charSize, scale);
}

void ComMobileSolitaire::resetStatusUIPos() {
    // The panel asks back for each place by key, so it reads the layout as it is at the time of
    // the call.
    _statusPanel.resetStatusUIPos(_uiScale, [this](const std::string& key) { return layoutPoint(key); });
}

std::shared_ptr<rt::gpu::Image> ComMobileSolitaire::addImageUI(const std::string& name, const std::string& textureName,
                                                               std::optional<rt::gpu::Point> position, double scale) {
    return _statusPanel.addImageUI(name, textureName, _textureAtlas, position, scale);
}

void ComMobileSolitaire::resetImageUIPos() {
    _statusPanel.resetImageUIPos(_uiScale, [this](const std::string& key) { return layoutPoint(key); });
}

int ComMobileSolitaire::counterValue(const std::string& name) const {
    auto counter = statusUI(name);
    // A missing counter reads as 0, just like one that stands at zero.
    return counter ? counter->value() : 0;
}

void ComMobileSolitaire::setCounter(const std::string& name, int value) {
    // Ignored until the card layer exists, that is, before prepareControls has run.
    if (!_baseSprite) return;
    if (auto counter = statusUI(name)) counter->setValue(value);
}

// Negative times show as zero: -5 becomes 0.
void ComMobileSolitaire::setTime(int value) { setCounter("time", std::max(value, 0)); }

std::optional<rt::gpu::Point> ComMobileSolitaire::layoutPoint(const std::string& key) const {
    auto it = _layouts.find(key);
    if (it == _layouts.end()) return std::nullopt;
    // An entry holding another kind of value counts as absent, so callers need to handle one case,
    // not two.
    if (const auto* point = std::get_if<rt::gpu::Point>(&it->second)) return *point;
    return std::nullopt;
}

std::optional<double> ComMobileSolitaire::layoutNumber(const std::string& key) const {
    auto it = _layouts.find(key);
    if (it == _layouts.end()) return std::nullopt;
    if (const auto* number = std::get_if<double>(&it->second)) return *number;
    return std::nullopt;
}

// --- cards ---

std::optional<GpuSolitaireCardLocation> ComMobileSolitaire::getCardLocation(const CardPtr& card) {
    if (!card) return std::nullopt;
    // The index counts from the start of the pile. The third card of the second tableau column
    // gives "tableau", column 1, index 2; the single piles use column 0.
    auto locate = [&](const Pile& pile, const char* type, int column) -> std::optional<GpuSolitaireCardLocation> {
        auto it = std::find(pile.begin(), pile.end(), card);
        if (it == pile.end()) return std::nullopt;
        GpuSolitaireCardLocation location(this);
        location.setStatus(type, column, static_cast<int32_t>(it - pile.begin()), card->backside(), card->touchable());
        location.setCard(card);
        return location;
    };
    auto locateIn = [&](const std::vector<Pile>& piles, const char* type) -> std::optional<GpuSolitaireCardLocation> {
        for (size_t c = 0; c < piles.size(); ++c)
            if (auto location = locate(piles[c], type, static_cast<int>(c))) return location;
        return std::nullopt;
    };
    // The first pile that holds the card wins, so a card must be in one pile at a time. While it
    // is moved from one to another, remove it from the old pile before asking for its place.
    if (auto l = locate(_stocks, "stock", 0)) return l;
    if (auto l = locate(_openStocks, "openstock", 0)) return l;
    if (auto l = locate(_wastes, "waste", 0)) return l;
    if (auto l = locateIn(_foundations, "foundation")) return l;
    if (auto l = locateIn(_tableaus, "tableau")) return l;
    if (auto l = locateIn(_freecells, "freecell")) return l;
    return locateIn(_reserves, "reserve");
}

std::optional<rt::gpu::Point> ComMobileSolitaire::getCardPos(const CardPtr& card) {
    // Works from the pile records, never from the sprite's coordinates. Put the card into its new
    // pile first and ask afterwards, or the answer is the old place.
    const auto location = getCardLocation(card);
    if (!location) return std::nullopt;
    const int c = location->column;
    const int i = location->index;
    const std::string& type = location->type;
    if (type == "foundation") return getFoundationCardPos(c, i);
    if (type == "tableau") return getTableauCardPos(c, i);
    if (type == "stock") return getStockCardPos(i);
    if (type == "openstock") return getOpenStockCardPos(i);
    if (type == "waste") return getWasteCardPos(i);
    // A free cell's or reserve's place depends on the column alone, so cards in the same one share
    // a point.
    if (type == "freecell") return getFreecellPos(c);
    // "reserve" is the one type left that getCardLocation can return.
    return getReservePos(c);
}

void ComMobileSolitaire::updateCardPos(const CardPtr& card) {
    if (!card) return;
    card->setCardScale(_cardScale);
    // A card in no pile, or one whose place hook returns nothing, keeps its coordinates; only its
    // scale is refreshed.
    if (auto position = getCardPos(card)) {
        card->setX(position->x);
        card->setY(position->y);
    }
}

void ComMobileSolitaire::updateCardsPos(const Pile& cards) {
    // A moving card is skipped, as setting its position here would make it jump; onTweenCompleted
    // places it at the end.
    for (const auto& card : cards)
        if (!hasTweenForCard(card)) updateCardPos(card);
}

void ComMobileSolitaire::updateAllCardsPos() {
    for (const auto& pile : _foundations) updateCardsPos(pile);
    for (const auto& pile : _tableaus) updateCardsPos(pile);
    updateCardsPos(_stocks);
    updateCardsPos(_openStocks);
    updateCardsPos(_wastes);
    for (const auto& pile : _freecells) updateCardsPos(pile);
    for (const auto& pile : _reserves) updateCardsPos(pile);
}

// Made below the bottom edge, where the deal picks it up; play makes the cards touchable.
ComMobileSolitaire::CardPtr ComMobileSolitaire::createCard(int mark, int number, int style) {
    auto card = std::make_shared<GpuSolitaireCard>(this);
    card->loadFromTexture(_textureAtlas, mark, number, _textureCardBack, _textureSelect, style);
    // The scale comes before the position, because the start point below uses the scaled height.
    // On a 640 by 960 screen a card 100 high starts at (320, 1060).
    card->setCardScale(_cardScale);
    card->setTouchable(false);
    card->setBackside(false);
    card->setX(SCRSIZE_CX / 2.0);
    card->setY(SCRSIZE_CY + card->height());
    card->addEventListener(rt::gpu::Event::TOUCH, _cardTouchListener);
    // The card is in neither _cards nor a layer at this point. The caller has to add it to both,
    // and to _cards in particular, or touches will not find it and clearAllCards will not release
    // it.
    return card;
}

ComMobileSolitaire::CardPtr ComMobileSolitaire::findCardFromId(int id) const {
    auto it = std::find_if(_cards.begin(), _cards.end(), [id](const CardPtr& card) { return card->id == id; });
    return it == _cards.end() ? nullptr : *it;
}

ComMobileSolitaire::CardPtr ComMobileSolitaire::findCard(int mark, int number) const {
    // With several cards of the same mark and number, the first one in _cards is returned.
    auto it = std::find_if(_cards.begin(), _cards.end(),
                           [mark, number](const CardPtr& card) { return card->mark() == mark && card->number() == number; });
    return it == _cards.end() ? nullptr : *it;
}

void ComMobileSolitaire::bringToFront(const std::shared_ptr<rt::gpu::DisplayObject>& object) {
    auto parent = object ? object->parent() : nullptr;
    if (!parent) return;
    const int top = parent->numChildren() - 1;
    // Changing the index is skipped for an object already on top.
    if (parent->getChildIndex(object) != top) parent->setChildIndex(object, top);
}

void ComMobileSolitaire::bringToFrontArray(const Pile& cards) {
    // Raising them one by one keeps their order: after a, b, c the last, c, lies on top.
    for (const auto& card : cards) bringToFront(card);
}

int ComMobileSolitaire::getBottomCardIndex() const {
    // -1 stands for "none yet" and is also the answer when no card has a parent. The indexes can
    // be compared only while the cards share one layer.
    int bottom = -1;
    for (const auto& card : _cards) {
        auto parent = card->parent();
        if (!parent) continue;
        const int index = parent->getChildIndex(card);
        if (bottom < 0 || index < bottom) bottom = index;
    }
    return bottom;
}

bool ComMobileSolitaire::cancelDragCards(bool animate) {
    bool started = false;
    for (const auto& card : _dragCards) {
        // followFinger changes just the coordinates, so as long as no hook has moved the card to
        // another pile, this is the place it was taken from.
        const auto place = getCardPos(card);
        if (!place) continue;
        if (!animate) {
            card->setX(place->x);
            card->setY(place->y);
        } else if (card->x() != place->x || card->y() != place->y) {
            auto tween = rt::tween::Tween::create(card, 0.1, rt::tween::Easing::OutCirc);
            tween->moveTo(place->x, place->y);
            addTween(tween, true, true, card);
            started = true;
        }
    }
    // The drag is over as soon as the way back starts, so later moves of the same finger no longer
    // pull the cards.
    _dragCards.clear();
    _dragTouchId = -1;
    return started;
}

void ComMobileSolitaire::removeCard(const CardPtr& card) {
    const auto location = getCardLocation(card);
    // A card in no pile is a broken call and raises an exception instead of being passed over.
    if (!location) throw std::runtime_error("can not find card");
    Pile* pile = location->data();
    // The index holds only while the pile is unchanged, so it is used at once. The card leaves its
    // pile but stays in _cards and on its layer.
    pile->erase(pile->begin() + location->index);
}

void ComMobileSolitaire::moveCards(const Pile& cards, bool animate, double seconds, bool bring) {
    for (const auto& card : cards) {
        const auto place = getCardPos(card);
        // Raised before the position test, so cards that do not have to move still end up in the
        // right stacking order.
        if (bring) bringToFront(card);
        if (!place || (card->x() == place->x && card->y() == place->y)) continue;
        if (animate) {
            auto tween = rt::tween::Tween::create(card, seconds, rt::tween::Easing::OutQuart);
            tween->moveTo(place->x, place->y);
            // Listed with its card: the step waits for the move, and layout updates leave the card
            // alone meanwhile.
            addTween(tween, true, true, card);
        } else {
            card->setX(place->x);
            card->setY(place->y);
        }
    }
}

void ComMobileSolitaire::clearAllCards() {
    for (const auto& card : _cards) {
        // The listener and the parent go before finalize, so no touch can reach a card that is
        // being released.
        card->removeEventListener(rt::gpu::Event::TOUCH, _cardTouchListener);
        card->removeFromParent();
        card->finalize();
    }
    _cards.clear();
    // The columns are emptied but not removed, so the number of piles a game has set up survives.
    for (auto& column : _tableaus) column.clear();
    _stocks.clear();
    _openStocks.clear();
    _wastes.clear();
    for (auto* piles : {&_foundations, &_freecells, &_reserves})
        for (auto& pile : *piles) pile.clear();
    _selectedCards.clear();
    _dragCards.clear();
    _dragTouchId = -1;
}

// The defaults for the place hooks. Returning nothing makes updateCardPos, moveCards and
// cancelDragCards leave the cards of that pile type where they are.
std::optional<rt::gpu::Point> ComMobileSolitaire::getTableauCardPos(int, int) { return std::nullopt; }
std::optional<rt::gpu::Point> ComMobileSolitaire::getStockCardPos(int) { return std::nullopt; }
std::optional<rt::gpu::Point> ComMobileSolitaire::getWasteCardPos(int) { return std::nullopt; }
std::optional<rt::gpu::Point> ComMobileSolitaire::getFoundationCardPos(int, int) { return std::nullopt; }
std::optional<rt::gpu::Point> ComMobileSolitaire::getOpenStockCardPos(int) { return std::nullopt; }
std::optional<rt::gpu::Point> ComMobileSolitaire::getFreecellPos(int) { return std::nullopt; }
std::optional<rt::gpu::Point> ComMobileSolitaire::getReservePos(int) { return std::nullopt; }

// --- touch ---

void ComMobileSolitaire::touchBeginCard(const GpuSolitaireCardLocation&) {}
void ComMobileSolitaire::draggingCard() {}
void ComMobileSolitaire::touchEndCard(const GpuSolitaireCardLocation&) {}
// The layer hooks return true when they have used the touch; onLayerTouch then stops the event
// from travelling further.
bool ComMobileSolitaire::touchBeginBase(rt::gpu::Point) { return false; }
bool ComMobileSolitaire::touchMoveBase(rt::gpu::Point) { return false; }
bool ComMobileSolitaire::touchEndBase(rt::gpu::Point) { return false; }
bool ComMobileSolitaire::touchBeginBaseUI(rt::gpu::Point) { return false; }
bool ComMobileSolitaire::touchMoveBaseUI(rt::gpu::Point) { return false; }
bool ComMobileSolitaire::touchEndBaseUI(rt::gpu::Point) { return false; }

std::optional<GpuSolitaireCardLocation> ComMobileSolitaire::touchedCardLocation(const rt::gpu::DisplayObject* touched,
                                                                              CardPtr& card) {
    // A touch hits a picture inside the card, so it is the parent that is compared with the known
    // cards. A card found in _cards but in no pile still gives no location.
    auto parent = touched ? touched->parent() : nullptr;
    if (!parent) return std::nullopt;
    auto it = std::find_if(_cards.begin(), _cards.end(), [&parent](const CardPtr& c) { return c.get() == parent.get(); });
    if (it == _cards.end()) return std::nullopt;
    card = *it;
    return getCardLocation(card);
}

// Only the finger that took the cards moves or drops them: a second finger's moves and lifts
// are ignored while the first one holds the stack, and it cannot start a drag of its own. An
// event names the touch that changed first; the fingers after it are merely down.
void ComMobileSolitaire::onCardTouch(rt::gpu::Event& event) {
    const auto& touches = static_cast<rt::gpu::TouchEvent&>(event).touches();
    auto* cardObject = dynamic_cast<rt::gpu::DisplayObject*>(event.currentTarget());
    // Without the card layer there is no coordinate space to measure the drag in.
    if (touches.empty() || !cardObject || !_baseSprite) return;
    const auto& touch = touches.front();
    if (!touch->isTouching(cardObject)) return;
    if (touch->phase() == rt::gpu::TouchPhase::Began) {
        if (!_dragCards.empty()) {
            const bool holderDown = std::any_of(touches.begin(), touches.end(),
                                                [this](const auto& t) { return t->id() == _dragTouchId; });
            if (holderDown) return;
            _dragCards.clear();   // the holding finger left without an end reaching us
        }
        beginCardTouch(*touch);
        return;
    }
    // Also drops moves after a touch whose hook took up no cards, since _dragCards is then empty.
    if (_dragCards.empty() || touch->id() != _dragTouchId) return;
    if (touch->phase() == rt::gpu::TouchPhase::Ended) {
        CardPtr card;
        // The hook runs while _dragCards is still filled, so an override can read the stack being
        // dropped; the list is emptied just below.
        if (const auto location = touchedCardLocation(touch->target().get(), card)) touchEndCard(*location);
        else releaseDragCards();
        // The holding finger is gone whatever it ended on: nothing else could let go of the cards.
        _dragCards.clear();
        _dragTouchId = -1;
    } else if (touch->phase() == rt::gpu::TouchPhase::Moved) {
        _dragCurPos = touch->getLocation(_baseSprite.get());
        // The cards move before the hook runs, so draggingCard sees their new positions.
        if (_dragCardMovable) followFinger();
        draggingCard();
    }
}

void ComMobileSolitaire::beginCardTouch(const rt::gpu::Touch& touch) {
    CardPtr card;
    const auto location = touchedCardLocation(touch.target().get(), card);
    // A touch that hits no card in a pile leaves the drag fields as they were.
    if (!location) return;
    _dragTouchId = touch.id();
    _dragStartPos = touch.getLocation(nullptr);
    _dragCurPos = touch.getLocation(_baseSprite.get());
    // The point where the finger holds the card, in the card's own coordinates; followFinger
    // subtracts it so the card does not jump under the finger.
    _dragPoint = touch.getLocation(card.get());
    auto* app = rt::app::Application::current();
    _touchTime = app ? app->clock().nowMs() : 0;
    // Called last, with the touch id, points and time already set. An override fills _dragCards
    // here, and without that the later moves are ignored.
    touchBeginCard(*location);
}

// Each held card is kept on the screen; the running point is not, so a stack pulled past an
// edge piles its last cards there while the others keep their spacing.
void ComMobileSolitaire::followFinger() {
    const double offsetY = layoutNumber("dragCardOffsetY").value_or(0);
    // With the finger at (200, 300), the hold at (20, 40) and an offset of 30, the cards go to
    // (180, 260), (180, 290) and so on down the stack.
    double x = _dragCurPos.x - _dragPoint.x;
    double y = _dragCurPos.y - _dragPoint.y;
    for (const auto& card : _dragCards) {
        card->setX(std::clamp(x, 0.0, double(SCRSIZE_CX)));
        card->setY(std::clamp(y, 0.0, double(SCRSIZE_CY)));
        y += offsetY;
    }
}

void ComMobileSolitaire::onLayerTouch(rt::gpu::Event& event, bool uiLayer) {
    const auto& touches = static_cast<rt::gpu::TouchEvent&>(event).touches();
    const auto& layer = uiLayer ? _baseUI : _baseSprite;
    // Just the first touch of the event is looked at, and it must be on the layer itself or inside
    // it.
    if (touches.empty() || !layer || !touches.front()->isTouching(layer.get())) return;
    const auto& touch = touches.front();
    const auto point = touch->getLocation(layer.get());
    bool used = false;
    switch (touch->phase()) {
    case rt::gpu::TouchPhase::Began: used = uiLayer ? touchBeginBaseUI(point) : touchBeginBase(point); break;
    case rt::gpu::TouchPhase::Moved: used = uiLayer ? touchMoveBaseUI(point) : touchMoveBase(point); break;
    case rt::gpu::TouchPhase::Ended: used = uiLayer ? touchEndBaseUI(point) : touchEndBase(point); break;
    default: break;
    }
    if (used) event.stopPropagation();
}

// --- messages and pictures ---

void ComMobileSolitaire::showMessage(const std::string& text, std::optional<rt::gpu::Rectangle> rect, double seconds) {
    // The rectangle is copied into the function, since the parameter is gone once this call
    // returns. Without one, an empty function is passed on.
    showMessage(text, rect ? MessageArea([r = *rect] { return r; }) : MessageArea(), seconds);
}

void ComMobileSolitaire::showMessage(const std::string& text, MessageArea area, double seconds) {
    _messages.showNotice(_baseEffect, text, std::move(area), seconds, {double(SCRSIZE_CX), double(SCRSIZE_CY)});
}

void ComMobileSolitaire::relayMessage() { _messages.relayNotice(); }

void ComMobileSolitaire::deleteMessage() { _messages.deleteNotice(); }

void ComMobileSolitaire::showTweenMessage(const std::vector<std::string>& lines,
                                          const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent, double targetY,
                                          int nextStep) {
    // The callback sets step directly, past _nextStep, so it does not wait for listed tweens. It
    // holds this, which is why the destructor deletes the message.
    _messages.showRising(lines, parent, targetY, {double(SCRSIZE_CX), double(SCRSIZE_CY)}, [this, nextStep] { step = nextStep; });
}

void ComMobileSolitaire::relayTweenMessage() { _messages.relayRising({double(SCRSIZE_CX), double(SCRSIZE_CY)}); }

void ComMobileSolitaire::deleteTweenMessage() { _messages.deleteRising(); }

std::optional<rt::draw::BitmapData> ComMobileSolitaire::createStaticPicture(const std::string&) { return std::nullopt; }

// Nothing here loads pictures by address, so a name without a picture never parks the step
// machine: the trace says why and the step goes on without one.
void ComMobileSolitaire::createPicture(const std::string& url, int nextStep) {
    _pictureBitmap = createStaticPicture(url);
    if (!_pictureBitmap) rt::app::trace("picture " + url + " cannot be made; going on without it");
    // The step moves on with or without a picture, so its code must be ready for an empty
    // _pictureBitmap.
    step = nextStep;
}

std::shared_ptr<rt::gpu::Quad> ComMobileSolitaire::createGradationQuad(double width, double height,
                                                                       const std::vector<uint32_t>& colors) {
    auto quad = std::make_shared<rt::gpu::Quad>(width, height);
    // Colours beyond the fourth are ignored, and with fewer than four the remaining corners keep
    // the quad's own colour.
    for (size_t corner = 0; corner < std::min<size_t>(colors.size(), 4); ++corner)
        quad->setVertexColor(int(corner), colors[corner]);
    return quad;
}

void ComMobileSolitaire::getStatus(int nextStep) {
    // Without an owner the status is an empty string, so initStatus must cope with one. It runs
    // before the step changes and the next step can rely on it.
    initStatus(owner() ? owner()->gameStatus : "");
    step = nextStep;
}

void ComMobileSolitaire::initStatus(const std::string&) {}

void ComMobileSolitaire::sendPlaying() {}

// --- web view ---

void ComMobileSolitaire::showHtml(const std::string& page, const std::vector<rt::codec::Bytes>& pictures,
                                  const std::vector<std::string>& names) {
    // The web view calls go straight through to _web, which the constructor always creates.
    _web->showHtml(page, pictures, names);
}

void ComMobileSolitaire::createWebView() { _web->createWebView(); }

void ComMobileSolitaire::removeWebView() { _web->removeWebView(); }

void ComMobileSolitaire::deleteHtmlFiles() { _web->deleteHtmlFiles(); }
