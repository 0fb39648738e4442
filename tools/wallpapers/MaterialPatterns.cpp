/*
 * Computes the colour of each pixel on its own from its position, mixing the design's colours by
 * periodic noise and then scaling the brightness. The tile closes because the other terms, such as
 * threads, rings and veins, also complete whole cycles over the period. Grain differs from the
 * rest: it multiplies what is already on the canvas, so it has to run after a drawing.
 */
#include "MaterialPatterns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wallpapers {

namespace {

constexpr double TAU = 2 * std::numbers::pi;

// Also works with a above b, which reverses the ramp: smoothstep(3, 0, v) is 1 at v = 0 and falls
// to 0 at v = 3. The two limits must differ.
double smoothstep(double a, double b, double v) {
    double t = std::clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Keeps the result in 0 to n - 1 for negative values too: wrapped(-1, 4) is 3, where plain % gives
// -1.
int wrapped(int v, int n) { return ((v % n) + n) % n; }

}

void MaterialPatterns::felt(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    // Mostly fine fuzz: broad clouds would show the repeat across a whole table.
    canvas.shade([&](int x, int y) {
        double cloud = noise.fractal(x, y, 2, 2);
        double fibre = noise.fractal(x, y, 24, 3);
        double fuzz = noise.fractal(x, y, 64, 2);
        double speck = noise.value(x, y, canvas.period());
        // Subtracting 0.5 centres a noise term, so it lightens as well as darkens and the weights
        // can be tuned without shifting the overall brightness much.
        double light = 0.93 + 0.07 * cloud + 0.16 * (fibre - 0.5) + 0.10 * (fuzz - 0.5) + 0.08 * (speck - 0.5);
        return d.base.mixed(d.accent, 0.35 * fibre).scaled(light);
    });
}

void MaterialPatterns::weave(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise, bool twill) {
    const int thread = 4;
    canvas.shade([&](int x, int y) {
        int i = x / thread;
        int j = y / thread;
        // In the twill, the warp lies over three threads and under one, and the gap moves by one
        // thread per row, which draws the diagonal. The plain weave simply alternates.
        bool warpOnTop = twill ? wrapped(i - j, 4) < 3 : (i + j) % 2 == 0;
        double across = (x % thread + 0.5) / thread;
        double down = (y % thread + 0.5) / thread;
        // A sine across the thread on top makes it look round. Its four pixels sample 0.125 to
        // 0.875, giving about 0.38 at the sides and 0.92 in the middle.
        double round = std::sin(std::numbers::pi * (warpOnTop ? across : down));
        // The two frequencies swap with the thread's direction, so the unevenness runs along the
        // yarn.
        double slub = noise.fractal(x, y, warpOnTop ? 32 : 4, warpOnTop ? 4 : 32, 2);
        Rgb yarn = warpOnTop ? d.base : d.accent;
        return yarn.mixed(d.detail, 0.15 * slub).scaled(0.62 + 0.38 * round + 0.10 * (slub - 0.5));
    });
}

Rgb MaterialPatterns::woodAt(const Design& d, const PeriodicNoise& noise, double x, double y, double shift) {
    double warp = noise.fractal(x, y + shift, 2, 2, 3);
    // Seven is a whole number, so the rings meet again after one period; the warp term bends them.
    double rings = 0.5 + 0.5 * std::sin(TAU * (7 * (y + shift) / noise.period() + 0.9 * warp));
    // The high power leaves only the crests as thin dark lines: 0.9 becomes 0.43, but 0.5 almost
    // nothing.
    double line = std::pow(rings, 8);
    double streak = noise.fractal(x, y + shift, 2, 96, 2);
    double figure = noise.fractal(x, y + shift, 4, 8, 2);
    double dark = 0.30 * rings + 0.45 * line + 0.30 * streak + 0.15 * figure - 0.15;
    return d.base.mixed(d.accent, std::clamp(dark, 0.0, 1.0));
}

void MaterialPatterns::wood(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    canvas.shade([&](int x, int y) { return woodAt(d, noise, x + 0.5, y + 0.5, 0); });
}

void MaterialPatterns::planks(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    const int boards = 4;
    const int height = canvas.period() / boards;
    canvas.shade([&](int x, int y) {
        int board = y / height;
        // Staggers the single joint of each board: with a period of 128 they fall at 17, 70, 123
        // and 48.
        int joint = (board * 53 + 17) % canvas.period();
        int along = wrapped(x - joint, canvas.period());
        int within = y % height;
        // Measuring from the joint and shifting by board gives each board its own grain.
        Rgb c = woodAt(d, noise, along + 0.5, within + 0.5, board * 29.0);
        double edge = std::min(within, height - 1 - within);
        double end = std::min(along, canvas.period() - 1 - along);
        // The outermost pixel of a board is halved in brightness, so two boards meet in a dark
        // seam two pixels wide that hides the break in the grain. Further in, the shading fades
        // out by the third pixel.
        double shade = edge < 1 || end < 1 ? 0.5 : 1 - 0.10 * smoothstep(3, 0, std::min(edge, end));
        return c.scaled(shade);
    });
}

void MaterialPatterns::paper(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    canvas.shade([&](int x, int y) {
        double mottle = noise.fractal(x, y, 2, 4);
        // The two layers have swapped frequencies and so cross each other as fibres in both
        // directions.
        double fibre = noise.fractal(x, y, 64, 16, 2);
        double fibre2 = noise.fractal(x, y, 16, 64, 2);
        double tooth = noise.value(x, y, canvas.period());
        Rgb c = d.base.mixed(d.accent, 0.5 * smoothstep(0.3, 0.8, mottle));
        return c.scaled(0.95 + 0.04 * (fibre + fibre2 - 1) + 0.03 * (tooth - 0.5));
    });
}

void MaterialPatterns::marble(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    canvas.shade([&](int x, int y) {
        double turbulence = noise.fractal(x, y, 2, 5);
        // One period in x or y adds exactly 2 to u, and a vein lies where u is a whole number, so
        // veins continue over the seam. With x + y at half the period and a turbulence of 0.4, u
        // is 1 + 1 = 2, the middle of a vein.
        double u = 2.0 * (x + y) / canvas.period() + 2.5 * turbulence;
        double vein = 1 - smoothstep(0.0, 0.12, std::abs(std::sin(std::numbers::pi * u)));
        double fine = 1 - smoothstep(0.0, 0.06, std::abs(std::sin(std::numbers::pi * (3 * u + noise.fractal(x, y, 8, 3)))));
        Rgb stone = d.base.mixed(d.accent, 0.6 * noise.fractal(x, y, 4, 3));
        return stone.mixed(d.detail, std::clamp(0.75 * vein + 0.3 * fine, 0.0, 1.0));
    });
}

void MaterialPatterns::leather(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    canvas.shade([&](int x, int y) {
        double pebble = noise.value(x, y, 40);
        double pore = noise.value(x, y, canvas.period());
        // Peaks at 1 where the noise passes 0.5, which turns its contour into a narrow crease; at
        // 0.45 it is 0.9 and the darkening has gone.
        double crease = 1 - std::abs(2 * noise.fractal(x, y, 6, 2) - 1);
        double sheen = noise.fractal(x, y, 2, 3);
        double light = 0.80 + 0.22 * std::pow(pebble, 1.5) + 0.06 * (pore - 0.5) - 0.12 * smoothstep(0.9, 0.99, crease);
        return d.base.mixed(d.accent, 0.45 * sheen).scaled(light);
    });
}

void MaterialPatterns::tartan(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    // One sett across the period: widths in pixels, summing to 128.
    struct Band { int width; int colour; };
    static constexpr Band sett[] = {{28, 0}, {6, 2}, {4, 0}, {6, 2}, {20, 1}, {4, 2}, {28, 0}, {12, 1}, {20, 1}};
    auto colourAt = [&](int p) {
        // Scales the position to the sett's 128 units, then walks the bands. For 36, taking off 28
        // and 6 leaves 2, inside the third band, which is the base colour.
        int pos = p * 128 / canvas.period();
        for (const auto& band : sett) {
            if (pos < band.width) return band.colour == 0 ? d.base : band.colour == 1 ? d.accent : d.detail;
            pos -= band.width;
        }
        return d.base;
    };
    canvas.shade([&](int x, int y) {
        // Diagonal lines two pixels wide favour the column's colour and the row's colour in turn,
        // so crossing bands blend like twill.
        bool warp = wrapped(x - y, 4) < 2;
        Rgb c = colourAt(x).mixed(colourAt(y), warp ? 0.35 : 0.65);
        return c.scaled(0.9 + 0.12 * noise.fractal(x, y, 32, 2));
    });
}

void MaterialPatterns::mottle(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    canvas.shade([&](int x, int y) {
        // Soft and low in contrast: a broad cloud that strong would show the repeat.
        double cloud = noise.fractal(x, y, 8, 3);
        // Cloud values below 0.3 stay pure base colour, and those above 0.7 reach the full 0.45
        // share of the accent.
        return d.base.mixed(d.accent, 0.45 * smoothstep(0.3, 0.7, cloud)).scaled(0.97 + 0.05 * noise.value(x, y, 64));
    });
}

void MaterialPatterns::grain(PeriodicCanvas& canvas, const PeriodicNoise& noise, double strength) {
    canvas.modulate([&](int x, int y) {
        // The factor is centred on 1, so a strength of 0 changes nothing; the coarse layer counts
        // half as much as the fine one.
        return 1 + strength * (noise.fractal(x, y, 64, 2) - 0.5) + 0.5 * strength * (noise.fractal(x, y, 4, 2) - 0.5);
    });
}

}
