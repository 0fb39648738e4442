#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Image;
class ParticleSystem;
class TextureAtlas;
}
class ComSpiderSolitaire;

// The short animation of a won game: the "congratulations" logo is uncovered from left to right
// with a trail of stars riding its edge, the stars fade, the logo stays a moment and fades too.
// Its phases run on the runtime's millisecond clock, read in its own frame listener; at the end
// it raises `finished` and calls onFinished. The owner then disposes it.
class ClearDemo : public rt::gpu::Sprite {
public:
    static constexpr int MOVETIME = 2000;
    static constexpr int WAITTIME = 1500;
    static constexpr int FADETIME = 500;
    static constexpr int STEP_MOVE = 0;
    static constexpr int STEP_FADEOUTPARTICLE = 1000;
    static constexpr int STEP_WAIT = 2000;
    static constexpr int STEP_FADEOUTLOGO = 3000;
    static const std::string ParticleStarData;

    // What the animation takes from the game command that plays it.
    struct Owner {
        std::shared_ptr<rt::gpu::TextureAtlas> textureAtlas;
        double uiScale = 1;
        bool largeLayout = false;
        bool toolbarBeside = false;   // the large landscape layout: the toolbar stands beside the cards
        bool stockLeft = false;       // with the toolbar beside: it stands on the right, else on the left
        double toolbarWidth = 0;
        double screenWidth = 0;
        double screenHeight = 0;
        std::function<void(const std::shared_ptr<rt::gpu::ParticleSystem>&)> playPdParticle;
        std::function<void(const std::shared_ptr<rt::gpu::ParticleSystem>&)> removePdParticle;
        std::function<void()> playClearSound;
    };

    // Reads the game's layout and toolbar as they stand; the game must outlive the animation.
    static Owner ownerOf(ComSpiderSolitaire& game);

    explicit ClearDemo(Owner owner);
    ~ClearDemo() override;

    // Builds the logo and the stars, plays the sound and starts listening for frames; once only.
    void start();
    // Removes the listeners, hands the stars back, frees the logo and leaves the parent.
    void dispose() override;

    bool finished = false;
    std::function<void()> onFinished;

    int step() const { return _step; }
    double revealedWidth() const { return _revealed; }
    const std::shared_ptr<rt::gpu::Sprite>& logo() const { return _logo; }
    const std::shared_ptr<rt::gpu::ParticleSystem>& particleSystem() const { return _particle; }

private:
    static int64_t now();
    double logoX(double screenWidth) const;
    void placeEmitter();
    void onEnterFrame();
    void update(int elapsed);
    void onResize();
    void removeListeners();
    // Lowers the target's alpha by the elapsed share of FADETIME; true once it is gone.
    bool fade(rt::gpu::DisplayObject& target, int elapsed);

    Owner _owner;
    int _step = STEP_MOVE;
    std::shared_ptr<rt::gpu::ParticleSystem> _particle;
    std::shared_ptr<rt::gpu::Image> _logoImage;
    std::shared_ptr<rt::gpu::Sprite> _logo;
    double _revealed = 0;
    double _speed = 0;
    int _pause = 0;
    int _fadeLeft = FADETIME;   // of the running fade, in whole milliseconds so it ends exactly
    int64_t _lastTime = 0;
    rt::gpu::EventDispatcher::ListenerPtr _frameListener;
    rt::gpu::EventDispatcher::ListenerPtr _resizeListener;
};
