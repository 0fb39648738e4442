#include "game/solitaire/SpiderJokerAnimation.h"

#include <numbers>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderSounds.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Easing.h"
#include "rt/tween/Tween.h"

namespace {

using rt::tween::Easing;
using rt::tween::Property;

// The brightness boost of a card, which no tween property reaches by name. The tween runs its
// functions only while the card lives.
void brighten(rt::tween::Tween& tween, GpuSolitaireCard* card, double value) {
    tween.animate([card] { return card->bright(); }, [card](double v) { card->setBright(v); }, value);
}

}

SpiderJokerAnimation::~SpiderJokerAnimation() { clear(); }

std::shared_ptr<rt::tween::Tween> SpiderJokerAnimation::segment(const CardPtr& target, double delay, double seconds,
                                                                std::function<void()> onStart) {
    auto tween = rt::tween::Tween::create(target, seconds);
    tween->setDelay(delay);
    if (onStart) tween->onStart(std::move(onStart));
    return tween;
}

// Every step is its own tween, started together and delayed to its place in the timeline, so that
// the game's tween list holds the step machine until the last one ends.
void SpiderJokerAnimation::throwJoker() {
    clear();
    // Made centred across the screen just below its bottom edge, where it rises from.
    _joker = _game.createCard(ComMobileSolitaire::CARD_SUIT_JOKER, 0, 1);
    _joker->setTouchable(false);
    if (const auto& layer = _game.baseEffect()) layer->addChild(_joker);
    GpuSolitaireCard* joker = _joker.get();
    const double scale = _game.cardScale();

    auto rise = segment(_joker, 0.2, 0.3);
    rise->setEasing(Easing::InQuart);
    rise->moveTo(ComMobileSolitaire::SCRSIZE_CX / 2.0, ComMobileSolitaire::SCRSIZE_CY / 2.0);
    auto spin = segment(_joker, 0.6, 0.6, [this] { _game.playSound(SpiderSounds::SOUND_ROLL); });
    spin->setEasing(Easing::InCirc);
    spin->animate(Property::Rotation, THROW_TURNS * 2 * std::numbers::pi);
    auto flash = segment(_joker, 1.3, 0.1, [this, joker] {
        joker->setRotation(0);
        _game.playSound(SpiderSounds::SOUND_JOKER);
    });
    brighten(*flash, joker, 2);
    flash->scaleTo(2 * scale);
    auto burst = segment(_joker, 1.4, 0.1);
    brighten(*burst, joker, 0);
    burst->scaleTo(3 * scale);
    auto fade = segment(_joker, 1.5, 0.3);
    fade->fadeTo(0).scaleTo(4 * scale);
    auto gone = segment(_joker, THROW_SECONDS, 0, [this] { clear(); });
    for (const auto& tween : {rise, spin, flash, burst, fade, gone}) _game.addTween(tween);
}

void SpiderJokerAnimation::flyPulledCard(const CardPtr& card, bool faceDown, double liftY) {
    const auto slot = _game.getCardPos(card);
    if (!slot) return;
    const std::weak_ptr<GpuSolitaireCard> weak = card;
    const auto toFront = [weak] { ComMobileSolitaire::bringToFront(weak.lock()); };
    double at = 0;
    auto lift = segment(card, at, 0.3, [this] { _game.playSound(SpiderSounds::SOUND_SLIDE); });
    lift->setEasing(Easing::InQuart);
    lift->animate(Property::Y, liftY);
    _game.addTween(lift);
    at += 0.5;
    if (faceDown) {
        GpuSolitaireCard* raw = card.get();
        _game.addTween(segment(card, at, 0, [this, raw] {
            _game.playSound(SpiderSounds::SOUND_TURNUP);
            raw->setBackside(false);
        }));
        at += 0.2;
    }
    if (card->x() != slot->x) {
        auto across = segment(card, at, 0.3, toFront);
        across->setEasing(Easing::InQuart);
        across->animate(Property::X, slot->x);
        _game.addTween(across);
        at += 0.5;
    }
    auto drop = segment(card, at, 0.2, [this, toFront] {
        toFront();
        _game.playSound(SpiderSounds::SOUND_PUT);
    });
    drop->setEasing(Easing::InQuart);
    drop->animate(Property::Y, slot->y);
    // A card tween: it lands the card exactly on its place, wherever that is by then.
    _game.addTween(drop, true, true, card);
    _game.addTween(segment(card, at + 0.2, 0, [this] { _game.updateAllCardsPos(); }));
}

void SpiderJokerAnimation::clear() {
    if (!_joker) return;
    _joker->removeFromParent();
    _joker->finalize();
    _joker.reset();
}
