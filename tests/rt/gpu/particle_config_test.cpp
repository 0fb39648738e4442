/*
 * Checks how particle emitter settings are read from XML, from a sample file on disk and from
 * strings written into the tests. One test compares the sample value by value; the others pass
 * small documents that leave elements out, write numbers loosely or are malformed. Each parse
 * returns its own config, so the tests share no state. Together they fix one contract: what is
 * absent keeps its default, while what is present but unreadable throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "rt/gpu/ParticleConfig.h"
#include "support/TestPaths.h"

using rt::gpu::ParticleColor;
using rt::gpu::ParticleConfig;

TEST(ParticleConfig, ReadsEveryKindOfElement) {
    auto c = ParticleConfig::fromFile(testpaths::sourceData("gpu/particles/burst.pex"));

    EXPECT_EQ(c.textureName, "star.png");
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_FLOAT_EQ(c.sourcePositionX, 160);
    EXPECT_FLOAT_EQ(c.sourcePositionVarianceY, 12.5f);
    EXPECT_FLOAT_EQ(c.particleLifespan, 0.8f);          // spelt "particleLifeSpan" in the file
    EXPECT_FLOAT_EQ(c.particleLifespanVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.finishParticleSizeVariance, 2);   // spelt "FinishParticleSizeVariance"
    EXPECT_FLOAT_EQ(c.gravityY, 300);
    EXPECT_FLOAT_EQ(c.radialAcceleration, -20);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 2);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 45);
    EXPECT_FLOAT_EQ(c.duration, -1);
    EXPECT_EQ(c.maxParticles, 64);
    EXPECT_EQ(c.startColor, (ParticleColor{1.0f, 0.9f, 0.2f, 1.0f}));
    EXPECT_EQ(c.finishColor, (ParticleColor{1.0f, 0.2f, 0.0f, 0.0f}));
    // The factors stay plain numbers here. The particle system test loads this same file and
    // expects this pair to become additive blending, so changing it in the file breaks both tests.
    EXPECT_EQ(c.blendFuncSource, 770);
    EXPECT_EQ(c.blendFuncDestination, 1);
}

TEST(ParticleConfig, MissingElementsKeepDefaults) {
    auto c = ParticleConfig::fromXml(R"(<particleEmitterConfig><speed value="5"/>
        <startColor red="0.5"/></particleEmitterConfig>)");

    EXPECT_FLOAT_EQ(c.speed, 5);
    // With a maximum and a lifespan of zero, an emitter built from so bare a document has an
    // emission rate of 0 and emits nothing.
    EXPECT_EQ(c.maxParticles, 0);
    EXPECT_FLOAT_EQ(c.particleLifespan, 0);
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_EQ(c.startColor, (ParticleColor{0.5f, 1, 1, 1}));   // only the given channel changes
    EXPECT_EQ(c.finishColorVariance, ParticleColor{});
    EXPECT_EQ(c.blendFuncSource, rt::gpu::BlendFactor::SRC_ALPHA);
    EXPECT_EQ(c.blendFuncDestination, rt::gpu::BlendFactor::ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(c.textureName.empty());
}

TEST(ParticleConfig, RadialEmitterAndLenientNumbers) {
    auto c = ParticleConfig::fromXml(R"(<particleEmitterConfig>
        <emitterType value="1.0"/><maxParticles value=" 12.9 "/><maxRadius value="+40"/>
        <minRadiusVariance value="-2.5e1"/></particleEmitterConfig>)");

    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Radial);
    // The fraction is cut off, not rounded: 12.9 gives 12. Spaces around the number, a leading
    // plus and an exponent are accepted as well.
    EXPECT_EQ(c.maxParticles, 12);
    EXPECT_FLOAT_EQ(c.maxRadius, 40);
    EXPECT_FLOAT_EQ(c.minRadiusVariance, -25);
}

TEST(ParticleConfig, MalformedDocumentsAreErrors) {
    // "1,5" must fail as a whole rather than be read as 1, and an empty attribute is an error
    // although a missing one is not.
    const char* documents[] = {
        "",
        "<particleEmitterConfig><speed value=\"1\"></particleEmitterConfig>",   // unclosed element
        "<emitter><speed value=\"1\"/></emitter>",                               // wrong root
        "<particleEmitterConfig><speed value=\"fast\"/></particleEmitterConfig>",
        "<particleEmitterConfig><angle value=\"1,5\"/></particleEmitterConfig>",
        "<particleEmitterConfig><gravity x=\"0\" y=\"\"/></particleEmitterConfig>",
        "<particleEmitterConfig><emitterType value=\"2\"/></particleEmitterConfig>",
    };
    for (const char* xml : documents) EXPECT_THROW(ParticleConfig::fromXml(xml), std::runtime_error) << xml;
    EXPECT_THROW(ParticleConfig::fromFile(testpaths::sourceData("gpu/particles/missing.pex")), std::runtime_error);
}
