#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "rt/gpu/BlendMode.h"
#include "rt/gpu/ParticleColor.h"

namespace rt::gpu {

// An emitter description as read from the particle XML format: root <particleEmitterConfig>,
// one child element per value. Values keep the file's units: angles and rotations in degrees,
// times in seconds, sizes and distances in pixels, colours 0..1. Elements that are missing keep
// the defaults below, so a sparse file still gives a usable emitter.
struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radial = 1 };

    EmitterType emitterType = EmitterType::Gravity;
    float sourcePositionX = 0;
    float sourcePositionY = 0;
    float sourcePositionVarianceX = 0;
    float sourcePositionVarianceY = 0;
    float particleLifespan = 0;
    float particleLifespanVariance = 0;
    float angle = 0;
    float angleVariance = 0;
    float startParticleSize = 0;
    float startParticleSizeVariance = 0;
    float finishParticleSize = 0;
    float finishParticleSizeVariance = 0;
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;
    int maxParticles = 0;
    float duration = -1;   // the file's own emission time; negative means "until stopped"

    // gravity emitter
    float speed = 0;
    float speedVariance = 0;
    float gravityX = 0;
    float gravityY = 0;
    float radialAcceleration = 0;
    float radialAccelVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelVariance = 0;

    // radial emitter
    float maxRadius = 0;
    float maxRadiusVariance = 0;
    float minRadius = 0;
    float minRadiusVariance = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;

    ParticleColor startColor{1, 1, 1, 1};
    ParticleColor startColorVariance{};
    ParticleColor finishColor{1, 1, 1, 1};
    ParticleColor finishColorVariance{};

    // Blend factors as the file gives them: OpenGL enum numbers (BlendFactor::*).
    int blendFuncSource = BlendFactor::SRC_ALPHA;
    int blendFuncDestination = BlendFactor::ONE_MINUS_SRC_ALPHA;
    std::string textureName;

    // Element names are matched without regard to case: files in the wild spell some of them
    // inconsistently ("particleLifeSpan", "FinishParticleSizeVariance").
    // Throws std::runtime_error for a document that does not parse, a wrong root element or
    // a value that is not a number.
    static ParticleConfig fromXml(std::string_view xml);
    static ParticleConfig fromFile(const std::filesystem::path& path);
};

}
