// Writes the two particle effects of the game as particle XML: particles/ParticleDeckData.xml,
// the short golden burst that follows a cleared run to the waste, and
// particles/ParticleStarData.xml, the slow shower of stars over the win logo.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "ParticleConfigWriter.h"
#include "rt/gpu/BlendMode.h"

namespace {

using rt::gpu::BlendFactor;
using rt::gpu::ParticleConfig;

// Angles are degrees on the screen, y pointing down: 270 is straight up.
ParticleConfig deckBurst() {
    ParticleConfig c;
    c.textureName = "star2";
    c.sourcePositionVarianceX = 10;   // the game sets the spread and sizes for the layout
    c.sourcePositionVarianceY = 10;
    c.startParticleSize = 30;
    c.startParticleSizeVariance = 20;
    c.finishParticleSize = 6;
    c.finishParticleSizeVariance = 4;
    c.particleLifespan = 0.5f;
    c.particleLifespanVariance = 0.15f;
    c.maxParticles = 60;   // over a hundred sparks a second while the cards fly
    c.speed = 140;
    c.speedVariance = 60;
    c.angle = 270;
    c.angleVariance = 180;
    c.gravityY = 260;
    c.rotationStart = 0;
    c.rotationStartVariance = 180;
    c.rotationEnd = 270;
    c.rotationEndVariance = 90;
    c.startColor = {1.0f, 0.86f, 0.35f, 1.0f};
    c.startColorVariance = {0.0f, 0.10f, 0.20f, 0.0f};
    c.finishColor = {1.0f, 0.55f, 0.10f, 0.0f};
    c.finishColorVariance = {0.0f, 0.10f, 0.05f, 0.0f};
    // Additive, so that overlapping sparks glow rather than cover each other.
    c.blendFuncSource = BlendFactor::SRC_ALPHA;
    c.blendFuncDestination = BlendFactor::ONE;
    return c;
}

ParticleConfig starShower() {
    ParticleConfig c;
    c.textureName = "star";
    c.sourcePositionVarianceX = 10;
    c.sourcePositionVarianceY = 10;
    c.startParticleSize = 100;
    c.startParticleSizeVariance = 25;
    c.finishParticleSize = 24;
    c.finishParticleSizeVariance = 12;
    c.particleLifespan = 2.2f;
    c.particleLifespanVariance = 0.6f;
    c.maxParticles = 90;   // about forty stars a second, each drifting for two seconds
    c.speed = 60;
    c.speedVariance = 30;
    c.angle = 270;
    c.angleVariance = 65;
    c.gravityY = 110;   // they rise a little off the logo's edge, then sink slowly
    c.rotationStart = 0;
    c.rotationStartVariance = 180;
    c.rotationEnd = 360;
    c.rotationEndVariance = 180;
    c.startColor = {1.0f, 0.96f, 0.75f, 1.0f};
    c.startColorVariance = {0.0f, 0.04f, 0.25f, 0.0f};
    c.finishColor = {1.0f, 0.78f, 0.35f, 0.0f};
    c.finishColorVariance = {0.0f, 0.10f, 0.15f, 0.0f};
    c.blendFuncSource = BlendFactor::SRC_ALPHA;
    c.blendFuncDestination = BlendFactor::ONE;
    return c;
}

}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    try {
        auto folder = std::filesystem::path(argv[1]) / "particles";
        std::filesystem::create_directories(folder);
        particles::ParticleConfigWriter::save(deckBurst(), folder / "ParticleDeckData.xml");
        particles::ParticleConfigWriter::save(starShower(), folder / "ParticleStarData.xml");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_particles: %s\n", e.what());
        return 1;
    }
    return 0;
}
