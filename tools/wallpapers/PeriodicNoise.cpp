/*
 * Interpolates hashed lattice values into smooth noise and sums octaves of it. Cell indices wrap
 * before they are hashed, so the noise repeats every period, and the same seed and position give
 * the same value.
 */
#include "PeriodicNoise.h"

#include <cmath>

namespace wallpapers {

namespace {

// The second % is for negative i: -1 with n = 8 gives 7, where a single % would leave -1.
int wrapped(int i, int n) { return ((i % n) + n) % n; }

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

uint32_t mixBits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

}

double PeriodicNoise::lattice(int i, int j, int cellsX, int cellsY) const {
    uint32_t h = mixBits(_seed ^ mixBits(uint32_t(wrapped(i, cellsX)) * 0x9E3779B1u));
    h = mixBits(h ^ (uint32_t(wrapped(j, cellsY)) * 0x85EBCA77u) ^ uint32_t(cellsX * 131 + cellsY));
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double PeriodicNoise::value(double x, double y, int cellsX, int cellsY) const {
    double u = x * cellsX / _period;
    double v = y * cellsY / _period;
    // floor, unlike a plain cast, keeps u - i within 0..1 for negative u.
    int i = int(std::floor(u));
    int j = int(std::floor(v));
    double fu = fade(u - i);
    double fv = fade(v - j);
    double top = lattice(i, j, cellsX, cellsY) * (1 - fu) + lattice(i + 1, j, cellsX, cellsY) * fu;
    double bottom = lattice(i, j + 1, cellsX, cellsY) * (1 - fu) + lattice(i + 1, j + 1, cellsX, cellsY) * fu;
    return top * (1 - fv) + bottom * fv;
}

double PeriodicNoise::fractal(double x, double y, int cellsX, int cellsY, int octaves, double gain) const {
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * value(x, y, cellsX << o, cellsY << o);
        total += weight;
        weight *= gain;
    }
    // Three octaves at gain 0.5 weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that brings the sum
    // back to 0..1. octaves must be at least 1.
    return sum / total;
}

}
