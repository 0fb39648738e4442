/*
 * Simulates particles without drawing them. start sets the emission time left; each advanceTime
 * moves and ages the living particles, removes the dead and then spawns those that fell due during
 * the step. spawn draws a particle's start and finish values through spread and runs it through
 * the same advanceParticle as the living ones, so a newborn joins the list already moved. Emission
 * time owed is carried from step to step, and a flag set by start lets the end of an effect be
 * reported once.
 */
#include "rt/gpu/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rt/app/Random.h"

namespace rt::gpu {

namespace {

// Lower limit for both the start and the finish size, since the random spread can take a size to
// zero or below.
constexpr float MIN_SIZE = 0.1f;
constexpr float MIN_DISTANCE = 0.01f;   // keeps the radial direction defined at the birth point

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

float lerp(float from, float to, float t) { return from + (to - from) * t; }

ParticleColor lerp(const ParticleColor& from, const ParticleColor& to, float t) {
    return {lerp(from.red, to.red, t), lerp(from.green, to.green, t), lerp(from.blue, to.blue, t),
            lerp(from.alpha, to.alpha, t)};
}

}

// The emitter position is copied from the config here; changing the config's source position later
// does not move the emitter.
ParticleEmitter::ParticleEmitter(ParticleConfig config, Random random)
    : _config(std::move(config)),
      _random(random ? std::move(random) : Random(rt::app::Random::next)),
      _emitterX(_config.sourcePositionX),
      _emitterY(_config.sourcePositionY) {}

// Replaces whatever emission time was left and keeps living particles. A negative duration counts
// as 0, so nothing is emitted but completion is still reported.
void ParticleEmitter::start(double duration) {
    _emissionTime = std::max(0.0, duration);
    _frameTime = 0;
    _completionPending = true;
}

// The completion flag stays set, so a later advanceTime still returns true once no particles are
// left.
void ParticleEmitter::stop(bool clearParticles) {
    _emissionTime = 0;
    if (clearParticles) _particles.clear();
}

double ParticleEmitter::emissionRate() const {
    if (_config.maxParticles <= 0 || _config.particleLifespan <= 0) return 0;
    // With 100 particles at most and a lifespan of 2 s, this gives 50 per second.
    return _config.maxParticles / static_cast<double>(_config.particleLifespan);
}

bool ParticleEmitter::advanceTime(double seconds) {
    if (seconds < 0) seconds = 0;
    for (auto& p : _particles) advanceParticle(p, seconds);
    // Dead particles go before emit runs, so their places are free for new ones. Emitting last
    // also keeps newborns, which spawn has already aged, from being advanced twice.
    std::erase_if(_particles, [](const Particle& p) { return p.currentTime >= p.totalTime; });
    emit(seconds);

    if (_completionPending && _emissionTime <= 0 && _particles.empty()) {
        _completionPending = false;
        return true;
    }
    return false;
}

// Spawns the particles due in this step, each already as old as the time since it was due,
// so the stream is the same whatever the frame rate.
void ParticleEmitter::emit(double seconds) {
    double rate = emissionRate();
    if (_emissionTime <= 0 || rate <= 0) return;
    // Emission may end inside the step. The rest of the step, sinceEnd, is added to each newborn's
    // age. An infinite emission time stays infinite when reduced below.
    double emitting = std::min(seconds, _emissionTime);
    double sinceEnd = seconds - emitting;
    _frameTime += emitting;
    // At 10 per second and a first step of 0.25 s, particles spawn with ages 0.25, 0.15 and 0.05.
    // That leaves -0.05, so the next is due 0.05 s into the following step.
    while (_frameTime > 0) {
        if (numParticles() < _config.maxParticles) spawn(_frameTime + sinceEnd);
        // Paid off even when the limit prevented a spawn, so skipped particles don't pile up and
        // burst out later.
        _frameTime -= 1.0 / rate;
    }
    _emissionTime -= emitting;
}

void ParticleEmitter::spawn(double age) {
    const auto& c = _config;
    Particle p;
    p.totalTime = spread(c.particleLifespan, c.particleLifespanVariance);
    // Variance can push the lifespan to zero or below; such a particle is dropped, which also
    // keeps advanceParticle from dividing by zero.
    if (p.totalTime <= 0) return;

    p.startX = _emitterX;
    p.startY = _emitterY;
    p.x = spread(_emitterX, c.sourcePositionVarianceX);
    p.y = spread(_emitterY, c.sourcePositionVarianceY);

    float angle = radians(spread(c.angle, c.angleVariance));
    float speed = spread(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    p.radialAcceleration = spread(c.radialAcceleration, c.radialAccelVariance);
    p.tangentialAcceleration = spread(c.tangentialAcceleration, c.tangentialAccelVariance);

    p.startRadius = spread(c.maxRadius, c.maxRadiusVariance);
    p.finishRadius = spread(c.minRadius, c.minRadiusVariance);
    p.emitRotation = angle;
    p.rotatePerSecond = radians(spread(c.rotatePerSecond, c.rotatePerSecondVariance));

    p.startSize = std::max(MIN_SIZE, spread(c.startParticleSize, c.startParticleSizeVariance));
    p.finishSize = std::max(MIN_SIZE, spread(c.finishParticleSize, c.finishParticleSizeVariance));
    p.startRotation = radians(spread(c.rotationStart, c.rotationStartVariance));
    p.finishRotation = radians(spread(c.rotationEnd, c.rotationEndVariance));

    auto spreadColor = [this](const ParticleColor& base, const ParticleColor& variance) {
        // Braces evaluate left to right, so the channels take their random numbers in a fixed
        // order and a seeded source gives repeatable colours.
        return ParticleColor{spread(base.red, variance.red), spread(base.green, variance.green),
                             spread(base.blue, variance.blue), spread(base.alpha, variance.alpha)};
    };
    p.startColor = spreadColor(c.startColor, c.startColorVariance);
    p.finishColor = spreadColor(c.finishColor, c.finishColorVariance);

    if (c.emitterType == ParticleConfig::EmitterType::Radial) {
        p.x = _emitterX - std::cos(p.emitRotation) * p.startRadius;
        p.y = _emitterY - std::sin(p.emitRotation) * p.startRadius;
    }
    p.size = p.startSize;
    p.rotation = p.startRotation;
    p.color = p.startColor;

    advanceParticle(p, age);
    // A particle whose whole life fits into the time since it was due is never stored.
    if (p.currentTime < p.totalTime) _particles.push_back(p);
}

void ParticleEmitter::advanceParticle(Particle& p, double seconds) const {
    // Limits the step to the life that is left: with 0.1 s to go, a step of 0.25 s moves the
    // particle by 0.1 s only, so the interpolation doesn't overshoot the finish values.
    double step = std::min(seconds, p.totalTime - p.currentTime);
    p.currentTime += step;
    float dt = static_cast<float>(step);
    float t = static_cast<float>(p.currentTime / p.totalTime);

    if (_config.emitterType == ParticleConfig::EmitterType::Radial) {
        // Radial particles circle the emitter where it is now, so they follow it when it moves.
        float rotation = p.emitRotation + p.rotatePerSecond * static_cast<float>(p.currentTime);
        float radius = lerp(p.startRadius, p.finishRadius, t);
        p.x = _emitterX - std::cos(rotation) * radius;
        p.y = _emitterY - std::sin(rotation) * radius;
    } else {
        float dx = p.x - p.startX;
        float dy = p.y - p.startY;
        // Exactly at the birth point dx and dy are 0, so the direction is zero and gravity alone
        // accelerates the particle.
        float distance = std::max(MIN_DISTANCE, std::hypot(dx, dy));
        float ux = dx / distance;
        float uy = dy / distance;
        // The tangential direction is the radial one turned a quarter: (ux, uy) becomes (-uy, ux).
        float ax = _config.gravityX + ux * p.radialAcceleration - uy * p.tangentialAcceleration;
        float ay = _config.gravityY + uy * p.radialAcceleration + ux * p.tangentialAcceleration;
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        // Uses the velocity just updated; moving before accelerating would give a different path.
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.size = lerp(p.startSize, p.finishSize, t);
    p.rotation = lerp(p.startRotation, p.finishRotation, t);
    p.color = lerp(p.startColor, p.finishColor, t);
}

float ParticleEmitter::spread(float base, float variance) {
    // Maps [0, 1) to [-1, 1): base 10, variance 2 and a draw of 0.75 give 11. A number is drawn
    // even for zero variance, so the sequence doesn't depend on it.
    return base + variance * static_cast<float>(_random() * 2.0 - 1.0);
}

}
