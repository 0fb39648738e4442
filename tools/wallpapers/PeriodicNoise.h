#pragma once
#include <cstdint>

namespace wallpapers {

// Smooth value noise that repeats every `period` pixels on both axes, so that anything shaded
// with it tiles without a seam. The lattice has a whole number of cells per period on each axis.
class PeriodicNoise {
public:
    PeriodicNoise(uint32_t seed, int period) : _seed(seed), _period(period) {}

    // 0..1 at pixel (x, y) on a lattice of cellsX by cellsY cells per period.
    double value(double x, double y, int cellsX, int cellsY) const;
    double value(double x, double y, int cells) const { return value(x, y, cells, cells); }

    // Octaves of value noise, each with twice the cells and `gain` times the weight; 0..1.
    double fractal(double x, double y, int cellsX, int cellsY, int octaves, double gain = 0.5) const;
    double fractal(double x, double y, int cells, int octaves) const { return fractal(x, y, cells, cells, octaves); }

    int period() const { return _period; }

private:
    double lattice(int i, int j, int cellsX, int cellsY) const;

    uint32_t _seed;
    int _period;
};

}
