#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/Point.h"
#include "rt/tween/Easing.h"

class ComMobileSolitaire;
class GpuSolitaireCard;
class SpiderGame;
struct SpiderChange;
namespace rt::gpu {
class ParticleSystem;
class Texture;
}

// Every card flight on the Spider table and the show around them: the deal flying in, a moved
// run's column closing up, a dealt row, a cleared run's thirteen cards to the waste with the burst
// riding on them and the points they carry, the turn-up outlines, the columns settling. It owns
// the bursts, the points still in the air and the burst's texture; the flights are tracked tweens
// of the table, so the command's step machine waits for them. They only move sprites: the model
// has already changed.
class SpiderFlights {
public:
    using CardPtr = std::shared_ptr<GpuSolitaireCard>;
    using Pile = std::vector<CardPtr>;

    // The burst that follows a cleared run to the waste, drawn with the atlas's star.
    static const std::string ParticleDeckData;

    SpiderFlights(ComMobileSolitaire& table, SpiderGame& game);
    SpiderFlights(const SpiderFlights&) = delete;
    SpiderFlights& operator=(const SpiderFlights&) = delete;

    void setParticleTexture(std::shared_ptr<rt::gpu::Texture> texture);
    const std::shared_ptr<rt::gpu::Texture>& particleTexture() const { return _particleTexture; }

    void flyDeal();
    void flyMove(int column);
    void flyDealtRow(const SpiderChange& change);
    // Each card carries pointsPerCard to the score shown as it lands.
    void flyToWaste(const SpiderChange& change, int pointsPerCard);
    void showTurnUp(const SpiderChange& change);
    void settleColumns(bool animate);
    // The game's score less the points still in the air.
    void showCoins();
    // Takes the box effects and the bursts away and drops the points in the air.
    void stop();
    // Forgets the bursts and the points of a table the base has cleared.
    void forget();

    int coinsInFlight() const { return _coinsInFlight; }
    int deckBurstCount() const { return int(_deckBursts.size()); }

private:
    void flyCard(const CardPtr& card, double delay, bool sound);
    void flyCardTo(const CardPtr& card, rt::gpu::Point place, double delay, double seconds, rt::tween::Easing easing,
                   std::function<void()> onStart = nullptr);
    void flyColumnHome(const Pile& column, double seconds, rt::tween::Easing easing);
    void bringRunToFront(const CardPtr& card);
    std::shared_ptr<rt::gpu::ParticleSystem> startDeckBurst(rt::gpu::Point at);
    void removeDeckBurst(const std::shared_ptr<rt::gpu::ParticleSystem>& burst);

    ComMobileSolitaire& _table;
    SpiderGame& _game;
    std::shared_ptr<rt::gpu::Texture> _particleTexture;
    int _coinsInFlight = 0;
    std::vector<std::shared_ptr<rt::gpu::ParticleSystem>> _deckBursts;
};
