#include "game/solitaire/SpiderFlights.h"

#include <algorithm>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderSounds.h"
#include "game/solitaire/SpiderTableLayout.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "rt/gpu/ParticleConfig.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Parallel.h"
#include "rt/tween/Tween.h"

// White and pale gold sparks thrown out round the emitter and fading within half a second, added
// over the table so they glow on any wallpaper; the clearing sets the spread and the sizes.
const std::string SpiderFlights::ParticleDeckData = R"(<?xml version="1.0"?>
<particleEmitterConfig>
    <texture name="star2.png"/>
    <sourcePosition x="0" y="0"/>
    <sourcePositionVariance x="10" y="10"/>
    <speed value="90"/>
    <speedVariance value="40"/>
    <particleLifeSpan value="0.45"/>
    <particleLifespanVariance value="0.15"/>
    <angle value="270"/>
    <angleVariance value="180"/>
    <gravity x="0" y="0"/>
    <radialAcceleration value="0"/>
    <tangentialAcceleration value="0"/>
    <startColor red="1.0" green="1.0" blue="0.85" alpha="0.7"/>
    <startColorVariance red="0.0" green="0.0" blue="0.15" alpha="0.0"/>
    <finishColor red="1.0" green="0.8" blue="0.3" alpha="0.0"/>
    <finishColorVariance red="0.0" green="0.0" blue="0.0" alpha="0.0"/>
    <maxParticles value="24"/>
    <startParticleSize value="30"/>
    <startParticleSizeVariance value="20"/>
    <finishParticleSize value="4"/>
    <FinishParticleSizeVariance value="2"/>
    <duration value="-1"/>
    <emitterType value="0"/>
    <blendFuncSource value="770"/>
    <blendFuncDestination value="1"/>
    <rotationStart value="0"/>
    <rotationStartVariance value="0"/>
    <rotationEnd value="0"/>
    <rotationEndVariance value="0"/>
</particleEmitterConfig>
)";

namespace {

constexpr int RUN_LENGTH = ComMobileSolitaire::CARD_NUMBER_MAX + 1;
constexpr double MOVE_SECONDS = 0.1;
constexpr double DEAL_SECONDS = 0.5;
constexpr double DEAL_DELAY = 0.1;          // the first column's start
constexpr double DEAL_COLUMN_DELAY = 0.08;  // each later column starts this much after
constexpr double SETTLE_SECONDS = 0.3;
constexpr double WASTE_SECONDS = 0.5;
constexpr double WASTE_DELAY = 0.01;        // the Ace's start
constexpr double WASTE_CARD_DELAY = 0.05;   // each later card starts this much after
constexpr double BURST_FADE_SECONDS = 0.3;
constexpr double TURNUP_SCALE = 1.6;
constexpr std::array<double, 4> TURNUP_SECONDS = {0.3, 0.5, 0.7, 0.9};

}

SpiderFlights::SpiderFlights(ComMobileSolitaire& table, SpiderGame& game) : _table(table), _game(game) {}

void SpiderFlights::setParticleTexture(std::shared_ptr<rt::gpu::Texture> texture) { _particleTexture = std::move(texture); }

// The tweens themselves are the command's to drop; the bursts and the points in the air go here.
void SpiderFlights::stop() {
    _table.clearBoxEffects();
    while (!_deckBursts.empty()) removeDeckBurst(_deckBursts.back());
    _coinsInFlight = 0;
}

// The table was cleared: the base took the bursts off the effect layer already.
void SpiderFlights::forget() {
    _deckBursts.clear();
    _coinsInFlight = 0;
}

// The 54 dealt cards in the order they were dealt, row by row, then the stock bottom first.
void SpiderFlights::flyDeal() {
    int k = 0;
    for (size_t row = 0; row < 6; ++row)
        for (const auto& column : _table.tableaus())
            if (row < column.size()) flyCard(column[row], 0.1 + 0.02 * k, k % 4 == 0), ++k;
    for (size_t i = 0; i < _table.stocks().size(); ++i) flyCard(_table.stocks()[i], 1.38 + 0.001 * double(i), i == 0);
}

void SpiderFlights::flyCard(const CardPtr& card, double delay, bool sound) {
    const auto place = _table.getCardPos(card);
    if (!place) return;
    flyCardTo(card, *place, delay, 0.5, rt::tween::Easing::OutCirc, [this, weak = std::weak_ptr<GpuSolitaireCard>(card), sound] {
        if (auto flying = weak.lock()) ComMobileSolitaire::bringToFront(flying);
        if (sound) _table.playSound(SpiderSounds::SOUND_SLIDE);
    });
}

void SpiderFlights::showCoins() { _table.setCoins(SpiderCounters::added(_game.counters().coins, -std::int64_t(_coinsInFlight))); }

void SpiderFlights::flyCardTo(const CardPtr& card, rt::gpu::Point place, double delay, double seconds,
                              rt::tween::Easing easing, std::function<void()> onStart) {
    auto tween = rt::tween::Tween::create(card, seconds, easing);
    tween->setDelay(delay);
    if (onStart) tween->onStart(std::move(onStart));
    tween->moveTo(place.x, place.y);
    _table.addTween(tween, true, true, card);
}

// The moved run lies on top of the card layer; every card of the column that is not at its slot
// slides there quickly, so the column closes up round it.
void SpiderFlights::flyMove(int column) {
    if (column < 0 || column >= int(_table.tableaus().size())) return;
    flyColumnHome(_table.tableaus()[size_t(column)], MOVE_SECONDS, rt::tween::Easing::InOutQuad);
}

// From the first card off its slot up, the column's cards come to the front in the column's
// order, so none ends under the card below it, whatever was brought forward meanwhile.
void SpiderFlights::flyColumnHome(const Pile& column, double seconds, rt::tween::Easing easing) {
    bool lifting = false;
    for (const auto& card : column) {
        const auto place = _table.getCardPos(card);
        const bool off = place && (card->x() != place->x || card->y() != place->y);
        lifting = lifting || off;
        if (lifting) ComMobileSolitaire::bringToFront(card);
        if (off) flyCardTo(card, *place, 0, seconds, easing);
    }
}

// Column by column, each a little after the one before: the new card leaves the stock face
// down, turns up as it sets off and the column makes room for it as it flies.
void SpiderFlights::flyDealtRow(const SpiderChange& change) {
    for (const auto& move : change.cards) {
        const int column = move.to.column;
        const double delay = DEAL_DELAY + DEAL_COLUMN_DELAY * column;
        const CardPtr dealt = _table.cards().at(move.cardId);
        for (const auto& card : _table.tableaus().at(size_t(column))) {
            const auto place = _table.getCardPos(card);
            if (card == dealt || !place || (card->x() == place->x && card->y() == place->y)) continue;
            flyCardTo(card, *place, delay, DEAL_SECONDS, rt::tween::Easing::OutCirc);
        }
        const auto place = _table.getCardPos(dealt);
        if (!place) continue;
        dealt->setBackside(true);
        const bool sound = column % 2 == 0;
        flyCardTo(dealt, *place, delay, DEAL_SECONDS, rt::tween::Easing::OutCirc,
                  [this, weak = std::weak_ptr<GpuSolitaireCard>(dealt), sound] {
                      auto card = weak.lock();
                      if (!card) return;
                      card->setBackside(false);
                      bringRunToFront(card);
                      if (sound) _table.playSound(SpiderSounds::SOUND_SLIDE);
                  });
    }
}

// A card dealt onto a column may be covered before it sets off, by a run the player laid on it
// meanwhile: what lies on it comes to the front with it.
void SpiderFlights::bringRunToFront(const CardPtr& card) {
    const auto at = _table.getCardLocation(card);
    if (!at || at->type != SpiderTable::TYPE_TABLEAU) {
        ComMobileSolitaire::bringToFront(card);
        return;
    }
    const Pile& column = _table.tableaus().at(size_t(at->column));
    ComMobileSolitaire::bringToFrontArray(Pile(column.begin() + at->index, column.end()));
}

// The thirteen cards leave one after another, the Ace first, with the burst riding on the card
// that sets off; each adds its points to the score shown as it lands. The game already holds them.
void SpiderFlights::flyToWaste(const SpiderChange& change, int pointsPerCard) {
    const auto waste = _table.getWasteCardPos(0);
    if (change.cards.empty() || !waste) return;
    _table.playSound(SpiderSounds::SOUND_DECK);
    const CardPtr ace = _table.cards().at(change.cards.front().cardId);
    const auto burst = startDeckBurst({ace->x(), ace->y()});
    const std::weak_ptr<rt::gpu::ParticleSystem> weakBurst = burst;
    auto flight = std::make_shared<rt::tween::Parallel>();
    for (size_t j = 0; j < change.cards.size(); ++j) {
        const CardPtr card = _table.cards().at(change.cards[j].cardId);
        auto tween = rt::tween::Tween::create(card, WASTE_SECONDS, rt::tween::Easing::OutCirc);
        tween->setDelay(WASTE_DELAY + WASTE_CARD_DELAY * double(j));
        tween->onStart([this, weakCard = std::weak_ptr<GpuSolitaireCard>(card), weakBurst, from = rt::gpu::Point{card->x(), card->y()}] {
            if (auto flying = weakCard.lock()) ComMobileSolitaire::bringToFront(flying);
            if (auto sparks = weakBurst.lock()) {
                sparks->setEmitterX(from.x);
                sparks->setEmitterY(from.y);
            }
        });
        tween->moveTo(waste->x, waste->y);
        tween->onComplete([this, pointsPerCard] {
            _coinsInFlight = std::max(0, _coinsInFlight - pointsPerCard);
            showCoins();
        });
        flight->add(tween);
        _coinsInFlight += pointsPerCard;
    }
    if (burst) {
        auto fade = rt::tween::Tween::create(burst, BURST_FADE_SECONDS);
        fade->setDelay(WASTE_DELAY + RUN_LENGTH * WASTE_CARD_DELAY + SETTLE_SECONDS);
        fade->fadeTo(0);
        fade->onComplete([this, weakBurst] {
            if (auto sparks = weakBurst.lock()) removeDeckBurst(sparks);
        });
        flight->add(fade);
    }
    showCoins();
    _table.addTween(flight);
}

// Spread and sizes follow the layout: twice as large on tablets.
std::shared_ptr<rt::gpu::ParticleSystem> SpiderFlights::startDeckBurst(rt::gpu::Point at) {
    if (!_particleTexture) return nullptr;
    auto config = rt::gpu::ParticleConfig::fromXml(ParticleDeckData);
    const double size = (SpiderTableLayout::isLarge(_table.layoutType()) ? 2 : 1) * _table.uiScale();
    config.sourcePositionVarianceX = float(10 * size);
    config.sourcePositionVarianceY = float(10 * size);
    config.startParticleSize = float(30 * size);
    config.startParticleSizeVariance = float(20 * size);
    auto burst = std::make_shared<rt::gpu::ParticleSystem>(std::move(config), _particleTexture);
    burst->setEmitterX(at.x);
    burst->setEmitterY(at.y);
    _table.playPdParticle(burst);
    _deckBursts.push_back(burst);
    return burst;
}

void SpiderFlights::removeDeckBurst(const std::shared_ptr<rt::gpu::ParticleSystem>& burst) {
    std::erase(_deckBursts, burst);
    _table.removePdParticle(burst);
}

// Four outlines of each turned card grow out of it and fade one after another.
void SpiderFlights::showTurnUp(const SpiderChange& change) {
    for (const auto& move : change.cards) {
        const CardPtr card = _table.cards().at(move.cardId);
        card->setTouchable(true);
        const rt::gpu::Rectangle rect = card->displayRect();
        for (double seconds : TURNUP_SECONDS) _table.playBoxEffect(rect, TURNUP_SCALE, seconds);
    }
    if (!change.cards.empty()) _table.playSound(SpiderSounds::SOUND_TURNUP);
}

// Every column card that is not at its slot goes there, with a short glide or at once.
void SpiderFlights::settleColumns(bool animate) {
    for (const auto& column : _table.tableaus()) {
        if (animate) {
            flyColumnHome(column, SETTLE_SECONDS, rt::tween::Easing::OutQuart);
            continue;
        }
        for (const auto& card : column) {
            const auto place = _table.getCardPos(card);
            if (!place) continue;
            card->setX(place->x);
            card->setY(place->y);
        }
    }
}
