#pragma once

namespace rt::gpu {

// A particle colour with straight alpha, each channel nominally 0..1. Channels may leave that
// range while a particle's colour is interpolated; they are clamped only when drawn.
struct ParticleColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;

    friend bool operator==(const ParticleColor&, const ParticleColor&) = default;
};

}
