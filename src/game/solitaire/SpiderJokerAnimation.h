#pragma once
#include <functional>
#include <memory>

#include "rt/gpu/Point.h"

class ComMobileSolitaire;
class GpuSolitaireCard;
namespace rt::tween {
class Tween;
}

// The Joker's two pieces of show, played as tracked tweens of the game so that its step machine
// waits for them: the Joker card spun over the table, and the pulled card's flight from where it
// lay up over the first row, across and down onto its target. They only move sprites: the pull
// itself has already been made in the game's model.
class SpiderJokerAnimation {
public:
    using CardPtr = std::shared_ptr<GpuSolitaireCard>;

    static constexpr double THROW_SECONDS = 2.1;
    static constexpr int THROW_TURNS = 3;

    explicit SpiderJokerAnimation(ComMobileSolitaire& game) : _game(game) {}
    ~SpiderJokerAnimation();
    SpiderJokerAnimation(const SpiderJokerAnimation&) = delete;
    SpiderJokerAnimation& operator=(const SpiderJokerAnimation&) = delete;

    // The Joker card rises from below the screen to its centre, spins three turns, flashes white
    // while it grows and fades out, then leaves the effects layer.
    void throwJoker();
    // The pulled card, already in its new pile, lifts to `liftY` (above the first row), turns face
    // up there when it lay face down, crosses to its new column and drops onto its slot; then
    // every card of the table is put at its place.
    void flyPulledCard(const CardPtr& card, bool faceDown, double liftY);
    // Takes a Joker card still in the air off the table (the table is being cleared).
    void clear();

    const CardPtr& jokerCard() const { return _joker; }

private:
    // One step of a timeline: a tracked tween on `target` that starts `delay` seconds from now.
    std::shared_ptr<rt::tween::Tween> segment(const CardPtr& target, double delay, double seconds,
                                              std::function<void()> onStart = {});

    ComMobileSolitaire& _game;
    CardPtr _joker;
};
