#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "rt/gpu/Particle.h"
#include "rt/gpu/ParticleConfig.h"

namespace rt::gpu {

// The simulation behind a particle system, free of any drawing: emits particles from a
// config at a steady rate, moves them by the gravity or the radial model and ages them.
// Emission runs at maxParticles / particleLifespan particles per second, so a full emitter
// replaces each dying particle with a new one.
class ParticleEmitter {
public:
    using Random = std::function<double()>;   // uniform numbers in [0, 1)
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();

    // Without a random source of its own the emitter draws from rt::app::Random.
    explicit ParticleEmitter(ParticleConfig config, Random random = {});

    ParticleConfig& config() { return _config; }
    const ParticleConfig& config() const { return _config; }

    void start(double duration = FOREVER);
    void stop(bool clearParticles = false);
    bool isEmitting() const { return _emissionTime > 0; }

    // Steps the simulation. Returns true exactly once per start(): on the step at which the
    // emission has ended and its last particle has died.
    bool advanceTime(double seconds);

    float emitterX() const { return _emitterX; }
    float emitterY() const { return _emitterY; }
    void setEmitterX(float x) { _emitterX = x; }
    void setEmitterY(float y) { _emitterY = y; }

    double emissionRate() const;   // particles per second; 0 when the config emits nothing
    const std::vector<Particle>& particles() const { return _particles; }
    int numParticles() const { return static_cast<int>(_particles.size()); }

private:
    void emit(double seconds);
    void spawn(double age);
    void advanceParticle(Particle& p, double seconds) const;
    float spread(float base, float variance);   // base + variance × a uniform number in [-1, 1)

    ParticleConfig _config;
    Random _random;
    std::vector<Particle> _particles;
    float _emitterX;
    float _emitterY;
    double _emissionTime = 0;   // emission left, in seconds
    double _frameTime = 0;      // emission owed from earlier steps; negative: time until the next particle
    bool _completionPending = false;
};

}
