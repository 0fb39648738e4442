#pragma once
#include <memory>
#include <vector>

#include "rt/gpu/DisplayObject.h"
#include "rt/gpu/ParticleEmitter.h"
#include "rt/gpu/Vertex.h"
#include "rt/tween/Animatable.h"

namespace rt::gpu {

class Texture;

// A particle effect on the scene graph: an emitter described by a particle config, drawn
// with one texture in a single batch. It runs on a juggler ("the animation clock"): whoever
// plays it adds it to one, keeps the handle while it plays, and takes it off again. It stays
// on the juggler until taken off, even when nothing is left to emit.
// Sends "complete" once after each start, when the emission has ended and the last particle
// has died. The config's blend factors become the object's blend mode.
class ParticleSystem : public DisplayObject, public rt::tween::Animatable {
public:
    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                   ParticleEmitter::Random random = {});   // throws std::invalid_argument on a null texture

    void start(double duration = ParticleEmitter::FOREVER);
    // Ends the emission (the particles alive keep moving unless cleared). Not the juggler's
    // Animatable::stop, which the handle uses to take the system off its clock.
    void stop(bool clearParticles = false);
    bool isEmitting() const { return _emitter.isEmitting(); }
    int numParticles() const { return _emitter.numParticles(); }

    double emitterX() const { return _emitter.emitterX(); }
    void setEmitterX(double x) { _emitter.setEmitterX(static_cast<float>(x)); }
    double emitterY() const { return _emitter.emitterY(); }
    void setEmitterY(double y) { _emitter.setEmitterY(static_cast<float>(y)); }

    // Changes to the config take effect for particles emitted afterwards.
    ParticleConfig& config() { return _emitter.config(); }
    const ParticleEmitter& emitter() const { return _emitter; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture);      // throws std::invalid_argument on null

    double advanceTime(double seconds) override;
    bool isComplete() const override { return false; }

    Rectangle bounds(const DisplayObject* targetSpace) const override;
    void render(detail::Painter& painter) override;

protected:
    bool hitsContent(const Point& local) const override;

private:
    ParticleEmitter _emitter;
    std::shared_ptr<Texture> _texture;
    std::vector<Vertex> _vertices;   // kept between frames so drawing allocates nothing
    std::vector<int> _indices;
};

}
