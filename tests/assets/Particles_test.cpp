/*
 * Checks that the bundled particle effects parse with the expected settings and behave when
 * played. Each Effect pairs a file with the texture it must name, and both tests run once per
 * pair. The second test drives a real emitter with a repeatable number source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "rt/gpu/ParticleConfig.h"
#include "rt/gpu/ParticleEmitter.h"
#include "support/TestPaths.h"

namespace {

using rt::gpu::ParticleConfig;
using rt::gpu::ParticleEmitter;

std::filesystem::path particleFile(const std::string& name) {
    return testpaths::assetDir() / "particles" / (name + ".xml");
}

struct Effect {
    std::string file;
    std::string texture;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Effect.
void PrintTo(const Effect& effect, std::ostream* out) { *out << effect.file; }

class ParticleEffect : public testing::TestWithParam<Effect> {};

TEST_P(ParticleEffect, ParsesAsAGravityEmitterOfItsTexture) {
    ParticleConfig config = ParticleConfig::fromFile(particleFile(GetParam().file));
    EXPECT_EQ(config.emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_EQ(config.textureName, GetParam().texture);
    EXPECT_GT(config.maxParticles, 0);
    EXPECT_GT(config.particleLifespan, config.particleLifespanVariance) << "no particle may be born dead";
    EXPECT_LT(config.duration, 0) << "the game decides when the effect ends";
}

// The game starts each effect, moves it and takes it away itself: it must sparkle at once and
// leave nothing behind shortly after it stops.
TEST_P(ParticleEffect, EmitsAtOnceAndDiesOutAfterStopping) {
    double seed = 0.25;
    ParticleEmitter emitter(ParticleConfig::fromFile(particleFile(GetParam().file)), [&seed] {
        // From 0.25 this gives 0.73125, then about 0.766. The product peaks at 0.975, so it never
        // reaches 1. The state lives in seed, which must outlive the emitter.
        seed = seed * 3.9 * (1 - seed);   // a fixed, well-spread sequence in (0, 1)
        return seed;
    });
    emitter.start();
    for (int frame = 0; frame < 6; ++frame) emitter.advanceTime(1.0 / 60);
    EXPECT_GT(emitter.numParticles(), 0);
    emitter.stop();
    // Particles age only as time advances, so 300 frames give them five seconds to expire.
    for (int frame = 0; frame < 5 * 60; ++frame) emitter.advanceTime(1.0 / 60);
    EXPECT_EQ(emitter.numParticles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticleEffect,
                         testing::Values(Effect{"ParticleDeckData", "star2"}, Effect{"ParticleStarData", "star"}),
                         [](const auto& info) { return info.param.file; });

}
