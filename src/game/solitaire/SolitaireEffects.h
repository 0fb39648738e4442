#pragma once
#include <memory>
#include <vector>

#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/tween/Handle.h"

class ParticleBox;
namespace rt::gpu {
class ParticleSystem;
class Sprite;
}

// The effects a solitaire table plays over its cards: particle systems, which run on the main
// clock, come off it while the game is paused and back when it goes on, and are disposed of when
// removed; and box effects, growing white frames round a rectangle, advanced each frame and
// released when done. It owns what it plays; the table gives it the layer to draw on.
class SolitaireEffects {
public:
    SolitaireEffects();
    ~SolitaireEffects();
    SolitaireEffects(const SolitaireEffects&) = delete;
    SolitaireEffects& operator=(const SolitaireEffects&) = delete;

    void playParticles(const std::shared_ptr<rt::gpu::Sprite>& layer, const std::shared_ptr<rt::gpu::ParticleSystem>& system);
    void removeParticles(const std::shared_ptr<rt::gpu::ParticleSystem>& system);
    void removeAllParticles();
    int particleCount() const { return static_cast<int>(_systems.size()); }
    // Takes the running systems off the clock while paused, and puts them back when not.
    void holdParticles(bool paused);

    // Centred on rect moved by origin (where the card layer stands), scale times its size at the
    // end, lasting seconds.
    std::shared_ptr<ParticleBox> playBox(const std::shared_ptr<rt::gpu::Sprite>& layer, rt::gpu::Point origin,
                                         const rt::gpu::Rectangle& rect, double scale, double seconds);
    int boxCount() const { return static_cast<int>(_boxes.size()); }
    void clearBoxes();
    // Moves every box on by the frame's milliseconds and releases those that are done.
    void advanceBoxes(int milliseconds);

private:
    struct Particles {
        std::shared_ptr<rt::gpu::ParticleSystem> system;
        // Handles stop what they hold when dropped, so each return to the clock keeps its own
        // until the system is removed; a pause only takes the system off the juggler.
        std::vector<rt::tween::Handle> clocks;
    };

    std::vector<Particles> _systems;
    std::vector<std::shared_ptr<ParticleBox>> _boxes;   // running, oldest first
};
