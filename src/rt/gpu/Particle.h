#pragma once
#include "rt/gpu/ParticleColor.h"

namespace rt::gpu {

// One live particle of an emitter. Everything but the gravity emitter's motion is a function
// of the particle's age, so the start and finish values are kept and interpolated, which
// lands exactly on the finish values at the end of the particle's life.
struct Particle {
    double currentTime = 0;   // age in seconds
    double totalTime = 0;     // lifespan in seconds

    float x = 0;
    float y = 0;
    float startX = 0;         // emitter position at birth: the centre of radial and tangential pull
    float startY = 0;
    float velocityX = 0;
    float velocityY = 0;
    float radialAcceleration = 0;
    float tangentialAcceleration = 0;

    float startRadius = 0;    // radial emitter
    float finishRadius = 0;
    float emitRotation = 0;   // radians
    float rotatePerSecond = 0;

    float startSize = 0;
    float finishSize = 0;
    float size = 0;
    float startRotation = 0;  // radians
    float finishRotation = 0;
    float rotation = 0;
    ParticleColor startColor;
    ParticleColor finishColor;
    ParticleColor color;
};

}
