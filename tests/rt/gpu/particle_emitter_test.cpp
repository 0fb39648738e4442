/*
 * Drives a particle emitter by hand through time and compares its particles with values worked out
 * on paper. A config goes in with a random source that returns one fixed number, the emitter is
 * started, and advanceTime then emits, ages, moves and removes particles and reports completion
 * through its return value. No clock or drawing is involved, so results depend only on the config,
 * the fixed number and the steps taken. Steps are mostly binary fractions such as 0.125, which
 * lets times be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "rt/gpu/ParticleEmitter.h"

using rt::gpu::ParticleColor;
using rt::gpu::ParticleConfig;
using rt::gpu::ParticleEmitter;

namespace {

// Eight particles living one second: one is emitted every 0.125 s, a time that adds up exactly.
ParticleConfig steadyConfig() {
    ParticleConfig c;
    c.maxParticles = 8;
    c.particleLifespan = 1;
    c.speed = 100;
    c.startParticleSize = 10;
    // Size and colour run between simple end values, so half way through life a particle is 20
    // wide and an even, half transparent mix of red and blue.
    c.finishParticleSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.finishColor = {0, 0, 1, 0};
    return c;
}

// With 0.5 from the source every variance term is zero.
ParticleEmitter::Random constant(double value) {
    // A value r moves a setting by its variance times (2r - 1): 0.75 adds half the variance and
    // 0.25 takes half away.
    return [value] { return value; };
}

ParticleEmitter emitterAt(ParticleConfig config, float x, float y, double random = 0.5) {
    ParticleEmitter e(std::move(config), constant(random));
    e.setEmitterX(x);
    e.setEmitterY(y);
    return e;
}

}

TEST(ParticleEmitter, EmitsAtMaxOverLifespanAndCapsAtMax) {
    auto e = emitterAt(steadyConfig(), 0, 0);
    // The rate is the maximum divided by the lifespan, 8 / 1 here.
    EXPECT_DOUBLE_EQ(e.emissionRate(), 8);
    e.advanceTime(0.25);
    EXPECT_EQ(e.numParticles(), 0) << "nothing before start";

    e.start();
    // Time passed before the start is not saved up: 0.25 s gives two particles, not the four that
    // 0.5 s would.
    e.advanceTime(0.25);
    EXPECT_EQ(e.numParticles(), 2);
    // Four seconds are four lifetimes, so births and deaths have long been in balance. Steps of
    // 0.1 do not line up with the 0.125 s between births, so the cap is checked after each one.
    for (int i = 0; i < 40; ++i) {
        e.advanceTime(0.1);
        EXPECT_LE(e.numParticles(), 8);
    }
    EXPECT_EQ(e.numParticles(), 8);

    auto crowded = steadyConfig();
    crowded.particleLifespan = 4;   // 2 per second, but each lives 4 s
    crowded.maxParticles = 3;
    auto capped = emitterAt(crowded, 0, 0);
    capped.start();
    for (int i = 0; i < 20; ++i) capped.advanceTime(0.5);
    EXPECT_EQ(capped.numParticles(), 3);
}

TEST(ParticleEmitter, ParticlesAreAsOldAsTheTimeSinceTheyWereDue) {
    auto once = emitterAt(steadyConfig(), 10, 20);
    auto stepped = emitterAt(steadyConfig(), 10, 20);
    once.start();
    stepped.start();
    // The first particle is due at the moment of starting and the second 0.125 s later. A single
    // step of 0.25 s must therefore leave them 0.25 s and 0.125 s old, at x = 35 and 22.5, just as
    // four short steps do. If new particles began at age zero at the end of a step, the picture
    // would depend on the frame rate.
    once.advanceTime(0.25);
    for (int i = 0; i < 4; ++i) stepped.advanceTime(0.0625);

    ASSERT_EQ(once.numParticles(), 2);
    ASSERT_EQ(stepped.numParticles(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& a = once.particles()[i];
        const auto& b = stepped.particles()[i];
        EXPECT_DOUBLE_EQ(a.currentTime, b.currentTime);
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_FLOAT_EQ(a.y, 20);
    }
    EXPECT_DOUBLE_EQ(once.particles()[0].currentTime, 0.25);
    EXPECT_NEAR(once.particles()[0].x, 10 + 100 * 0.25, 1e-4);   // speed 100 along angle 0
    EXPECT_NEAR(once.particles()[1].x, 10 + 100 * 0.125, 1e-4);
}

TEST(ParticleEmitter, GravityAcceleratesVelocityStepByStep) {
    auto c = steadyConfig();
    c.angle = 90;   // straight down the screen
    // Without speed all the movement comes from gravity, and the angle has no effect.
    c.speed = 0;
    c.gravityX = 40;
    c.gravityY = 200;
    auto e = emitterAt(c, 0, 0);
    e.start();
    e.advanceTime(0.125);   // one particle, 0.125 s old
    ASSERT_EQ(e.numParticles(), 1);
    const auto& p = e.particles()[0];
    // Velocity is updated first and the new velocity then moves the particle: 200 * 0.125 = 25,
    // then 25 * 0.125 = 3.125. Swapping the two would leave y at 0 after this step.
    EXPECT_NEAR(p.velocityY, 25, 1e-4);
    EXPECT_NEAR(p.y, 25 * 0.125, 1e-4);
    EXPECT_NEAR(p.x, 5 * 0.125, 1e-4);
    e.advanceTime(0.125);
    // The particle is looked up again because this step emits another one, and a growing container
    // may move its elements.
    EXPECT_NEAR(e.particles()[0].velocityY, 50, 1e-4);
    EXPECT_NEAR(e.particles()[0].y, 25 * 0.125 + 50 * 0.125, 1e-4);
}

TEST(ParticleEmitter, RadialAccelerationPushesAwayFromTheBirthPoint) {
    auto c = steadyConfig();
    c.speed = 10;   // moving right, so the push is to the right and the tangential pull downwards
    c.radialAcceleration = 100;
    c.tangentialAcceleration = 50;
    auto e = emitterAt(c, 0, 0);
    e.start();
    // The first step carries the particle off its birth point, which gives "away from it" a
    // direction. The velocities are copied out here, and the second step should add 12.5 to the
    // right and 6.25 downwards.
    e.advanceTime(0.125);
    float vx = e.particles()[0].velocityX;
    float vy = e.particles()[0].velocityY;
    e.advanceTime(0.125);
    EXPECT_NEAR(e.particles()[0].velocityX - vx, 100 * 0.125, 1e-3);
    EXPECT_NEAR(e.particles()[0].velocityY - vy, 50 * 0.125, 1e-3);
}

TEST(ParticleEmitter, RadialEmitterCirclesTheCurrentEmitterPosition) {
    auto c = steadyConfig();
    c.emitterType = ParticleConfig::EmitterType::Radial;
    c.maxParticles = 2;          // one every 0.5 s
    c.maxRadius = 100;
    c.minRadius = 0;
    c.rotatePerSecond = 90;
    auto e = emitterAt(c, 50, 50);
    e.start();
    e.advanceTime(0.5);
    ASSERT_EQ(e.numParticles(), 1);
    // Half its life: turned by 45 degrees from angle 0, radius half way from 100 to 0.
    double r = 50 * std::numbers::sqrt2 / 2;
    // The offset is subtracted from the emitter's position, so angle 0 lies to the left: 50 -
    // 35.36 = 14.64. The speed of 100 in the config plays no part for this emitter type.
    EXPECT_NEAR(e.particles()[0].x, 50 - r, 1e-3);
    EXPECT_NEAR(e.particles()[0].y, 50 - r, 1e-3);

    e.setEmitterX(150);
    // A step of zero ages nothing but places the particle again, so it follows the emitter to 150
    // - 35.36 = 114.64.
    e.advanceTime(0.0);
    EXPECT_NEAR(e.particles()[0].x, 150 - r, 1e-3);
}

TEST(ParticleEmitter, ColourSizeAndRotationFollowTheAge) {
    auto c = steadyConfig();
    c.rotationStart = 0;
    c.rotationEnd = 180;
    auto e = emitterAt(c, 0, 0);
    e.start(0.125);   // exactly one particle
    e.advanceTime(0.125);
    e.advanceTime(0.375);
    ASSERT_EQ(e.numParticles(), 1);
    const auto& p = e.particles()[0];
    EXPECT_DOUBLE_EQ(p.currentTime, 0.5);
    EXPECT_EQ(p.color, (ParticleColor{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(p.size, 20);
    // Rotation is given in degrees in the config and kept in radians on the particle: half of 180
    // degrees is pi / 2.
    EXPECT_FLOAT_EQ(p.rotation, std::numbers::pi_v<float> / 2);

    e.advanceTime(0.25);
    EXPECT_EQ(e.particles()[0].color, (ParticleColor{0.25f, 0, 0.75f, 0.25f}));
}

TEST(ParticleEmitter, VariancesSpreadByTheRandomSource) {
    auto c = steadyConfig();
    c.particleLifespanVariance = 0.5;
    c.startParticleSizeVariance = 4;
    c.startColorVariance = {0.2f, 0.2f, 0, 0};
    c.sourcePositionVarianceX = 6;
    c.finishParticleSize = 0;   // clamped to a tenth of a pixel, never zero or negative

    auto high = emitterAt(c, 0, 0, 0.75);   // +half the variance
    auto low = emitterAt(c, 0, 0, 0.25);    // -half the variance
    for (auto* e : {&high, &low}) {
        e->start();
        // The first particle is due at once, so even this tiny step emits it.
        e->advanceTime(0.01);
    }
    const auto& h = high.particles().at(0);
    const auto& l = low.particles().at(0);
    // 1 + 0.5 * 0.5 = 1.25 for the high source, and 1 - 0.25 = 0.75 for the low one.
    EXPECT_DOUBLE_EQ(h.totalTime, 1.25);
    EXPECT_DOUBLE_EQ(l.totalTime, 0.75);
    EXPECT_FLOAT_EQ(h.startSize, 12);
    EXPECT_FLOAT_EQ(l.startSize, 8);
    EXPECT_FLOAT_EQ(h.startColor.red, 1.1f);   // out of range until drawn
    EXPECT_FLOAT_EQ(l.startColor.green, -0.1f);
    // The start position is that of the emitter, without the spread. The spread shows in x
    // instead: 3 against -3, before both move 1 to the right.
    EXPECT_FLOAT_EQ(h.startX, 0);
    EXPECT_FLOAT_EQ(h.finishSize, 0.1f);
    EXPECT_GT(h.x, l.x);
}

TEST(ParticleEmitter, FinishedEmissionCompletesOnceWhenTheLastParticleDies) {
    auto e = emitterAt(steadyConfig(), 0, 0);
    e.start(0.5);
    int completions = 0;
    double t = 0;
    double completedAt = -1;
    // The loop runs well past the end so that a second completion would be counted.
    while (t < 3) {
        if (e.advanceTime(0.125)) {
            ++completions;
            completedAt = t + 0.125;
        }
        t += 0.125;
        // Comparing with == works because sums of 0.125 are exact in binary.
        if (t == 0.5) {
            EXPECT_EQ(e.numParticles(), 4);
            EXPECT_FALSE(e.isEmitting());
        }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(completedAt, 1.375);   // the last particle was due at 0.375 s and lives 1 s
    EXPECT_EQ(e.numParticles(), 0);
}

TEST(ParticleEmitter, StopEndsEmissionAndMayClear) {
    auto e = emitterAt(steadyConfig(), 0, 0);
    e.start();
    e.advanceTime(0.5);
    e.stop();
    EXPECT_EQ(e.numParticles(), 4);
    e.advanceTime(0.6);
    // The ages were 0.5, 0.375, 0.25 and 0.125; after 0.6 s more only the first has passed 1 s.
    EXPECT_EQ(e.numParticles(), 3) << "the oldest dies, none is added";
    EXPECT_FALSE(e.advanceTime(0)) << "particles still live";

    e.start();
    e.advanceTime(0.5);
    e.stop(true);
    EXPECT_EQ(e.numParticles(), 0);
    // Clearing does not complete the emission by itself; the next step reports it.
    EXPECT_TRUE(e.advanceTime(0.1));
}

TEST(ParticleEmitter, EmitsNothingWithoutLifespanOrParticles) {
    auto noLife = steadyConfig();
    noLife.particleLifespan = 0;
    auto none = steadyConfig();
    none.maxParticles = 0;
    for (const auto& c : {noLife, none}) {
        auto e = emitterAt(c, 0, 0);
        e.start();
        // With no lifespan, dividing the maximum by it would be a division by zero; the rate has
        // to come out as 0 instead.
        EXPECT_DOUBLE_EQ(e.emissionRate(), 0);
        EXPECT_FALSE(e.advanceTime(1)) << "an endless emission never completes";
        EXPECT_EQ(e.numParticles(), 0);
    }
}
